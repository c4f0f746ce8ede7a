// A program that uses nothing of the library but the registry's dump.
#include <cstdio>

#include "lib/genutil.h"

int main() { return reg_handler.dump_programs(stdout, FIELD_ALL) ? 0 : 1; }
