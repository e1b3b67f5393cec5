#pragma once
// The process's mappings, read from /proc/self/maps on the signal path (read(2) into fixed
// storage), for a call stack the unwinder cannot give: code that is no longer mapped (a freed
// plug-in's) has no unwind data, and the frames are then found by scanning the stack.

#include <cstddef>
#include <cstdint>

namespace crash {

// Reads the current mappings; false when they cannot be read. Async-signal-safe; not reentrant.
bool read_memory_map();

// What the last read found at an address.
enum class Mapped { none, data, code };
Mapped mapped_at(std::uintptr_t address);

// True when [address, address + size) lies in readable mappings, so reading it cannot fault.
bool readable(std::uintptr_t address, std::size_t size);

// The return addresses on the stack from stack_pointer to the end of its mapping, nearest first:
// words that point into mapped code just behind a call instruction. At most capacity of them.
int scan_return_addresses(std::uintptr_t stack_pointer, void** out, int capacity);

}  // namespace crash
