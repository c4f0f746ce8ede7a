#include "platform/heap.h"

#include <malloc.h>

// The C runtime walks its own heap and says what it found.
int check_heap() {
  switch (_heapchk()) {
    case _HEAPEMPTY:
      return HEAP_EMPTY;
    case _HEAPOK:
      return HEAP_OK;
    case _HEAPBADBEGIN:
      return HEAP_BAD_BEGIN;
    case _HEAPBADNODE:
      return HEAP_BAD_NODE;
    case _HEAPEND:
      return HEAP_END;
    default:
      return HEAP_BAD_POINTER;
  }
}
