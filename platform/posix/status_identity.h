// The identity of a file from what one stat of it told, for the sources of
// this system that have looked at a file already and need not look again.
#pragma once

#include <sys/stat.h>

#include "platform/file_identity.h"

file_identity identity_of_status(const struct stat& info);
