// Heap consistency check. The results keep the values that the library's
// heap-status texts are keyed on.
#pragma once

enum heap_check_result {
  HEAP_EMPTY = -1,
  HEAP_OK = -2,
  HEAP_BAD_BEGIN = -3,
  HEAP_BAD_NODE = -4,
  HEAP_END = -5,
  HEAP_BAD_POINTER = -6,
};

// Linux offers no heap walk, so a running program's heap counts as sound.
int check_heap();
