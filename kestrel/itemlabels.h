// The names under which the editor and kestrel-cli show the item kinds, one
// per index of the item record's table.
#pragma once

#include "kestrel/rgitemrecord.h"

extern const char* const item_labels[NUM_ITEMS];
