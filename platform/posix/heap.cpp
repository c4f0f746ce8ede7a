#include "platform/heap.h"

int check_heap() { return HEAP_OK; }
