// GENMEM: allocation that never hands back a null block, and the memory
// figures and heap-state text that the log and the critical report print.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A new copy of text, or null when text is null. Ends the program through the
// critical-error report when memory runs out.
char* create_ptr(const char* text);

// A new block of size zero bytes; create_ptr(0) gives a valid, distinct block.
char* create_block(std::size_t size);

// The sized form of create_ptr for any integer argument, so that
// create_ptr(0) means an empty block and not a null text.
template <typename Size, std::enable_if_t<std::is_integral_v<Size>, int> = 0>
char* create_ptr(Size size) {
  return create_block(static_cast<std::size_t>(size));
}

// Releases a block of either form of create_ptr; null is allowed.
void release_ptr(char* block);

std::uint32_t get_used_memory();
std::uint32_t get_free_memory();
std::uint32_t get_total_memory();

// "OK", "Empty", "Bad (invalid start)", "Bad (invalid node)", "Undefined" or
// "Corrupt (bad pointer)".
const char* get_heap_status();

// The allocation behind create_ptr, replaceable so that tests can make it fail.
// Returns null on failure. set_block_allocator gives back the previous one.
using block_allocator = char* (*)(std::size_t size);
block_allocator set_block_allocator(block_allocator allocator);

// Enters GENMEM in the module registry; run once at start-up.
bool register_genmem();
