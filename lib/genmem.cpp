#include "lib/genmem.h"

#include <cstring>
#include <new>

#include "lib/generr.h"
#include "lib/genutil.h"
#include "platform/heap.h"

namespace {

char* allocate_from_free_store(std::size_t size) {
  return new (std::nothrow) char[size];
}

block_allocator current_allocator = allocate_from_free_store;

// The detail of the critical report when a block cannot be had, in the
// report's fixed wording: "*temp_ptr" stands for the block asked for, and %u
// takes its size in bytes.
constexpr char ALLOCATION_DETAIL[] = "GENMEM - create_ptr(): *temp_ptr (%u)";

}  // namespace

char* create_ptr(const char* text) {
  if (text == nullptr) return nullptr;
  std::size_t size = std::strlen(text) + 1;
  char* block = current_allocator(size);
  if (block == nullptr) {
    err_handler.critical_error(ERR_NO_MEMORY, ALLOCATION_DETAIL,
                               static_cast<unsigned>(size));
  }
  std::memcpy(block, text, size);
  return block;
}

char* create_block(std::size_t size) {
  // A zero-sized request still gets a block of its own.
  char* block = current_allocator(size == 0 ? 1 : size);
  if (block == nullptr) {
    err_handler.critical_report("Could not allocate memory for pointer!",
                                ALLOCATION_DETAIL,
                                static_cast<unsigned>(size));
  }
  std::memset(block, 0, size == 0 ? 1 : size);
  return block;
}

void release_ptr(char* block) { delete[] block; }

block_allocator set_block_allocator(block_allocator allocator) {
  block_allocator previous = current_allocator;
  current_allocator = allocator != nullptr ? allocator : allocate_from_free_store;
  return previous;
}

std::uint32_t get_used_memory() { return 0; }
std::uint32_t get_free_memory() { return 0; }
std::uint32_t get_total_memory() { return 0; }

const char* get_heap_status() {
  switch (check_heap()) {
    case HEAP_EMPTY: return "Empty";
    case HEAP_OK: return "OK";
    case HEAP_BAD_BEGIN: return "Bad (invalid start)";
    case HEAP_BAD_NODE: return "Bad (invalid node)";
    case HEAP_END: return "Undefined";
    case HEAP_BAD_POINTER: return "Corrupt (bad pointer)";
    default: return "Undefined";
  }
}

bool register_genmem() {
  static bool registered = false;
  registered = reg_handler.add_program("GENMEM", "0.2a", LIBRARY_AUTHOR,
                                       "28 November 1998");
  return registered;
}
