#include "crash_memory_map.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace crash {
namespace {

struct Mapping {
  std::uintptr_t start;
  std::uintptr_t end;
  bool readable;
  bool executable;
};

// Fixed storage: the signal path may not allocate. A program with the GUI libraries has a few
// thousand mappings; any beyond the table are left out.
constexpr std::size_t max_mappings = 8192;
Mapping mappings[max_mappings];
std::size_t mapping_count = 0;
char read_buffer[4096];

// Stacks are scanned at most this far from the stack pointer.
constexpr std::size_t max_scan_bytes = 2 * 1024 * 1024;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Lines read "start-end perms offset device inode path"; only the first three fields count.
class Line_Parser {
 public:
  void feed(char c) {
    if (c == '\n') {
      if (field_ == 3 && perms_ == 4 && mapping_count < max_mappings && end_ > start_)
        mappings[mapping_count++] = {start_, end_, readable_, executable_};
      *this = Line_Parser();
      return;
    }
    switch (field_) {
      case 0:
      case 1: {
        const int digit = hex_digit(c);
        if (digit >= 0) {
          std::uintptr_t& value = field_ == 0 ? start_ : end_;
          value = value * 16 + static_cast<std::uintptr_t>(digit);
        } else if ((field_ == 0 && c == '-') || (field_ == 1 && c == ' ')) {
          ++field_;
        } else {
          field_ = 4;  // not a line of the expected form
        }
        break;
      }
      case 2:
        if (c == ' ') {
          ++field_;
        } else {
          if (perms_ == 0) readable_ = c == 'r';
          if (perms_ == 2) executable_ = c == 'x';
          ++perms_;
        }
        break;
      default:
        break;
    }
  }

 private:
  int field_ = 0;
  int perms_ = 0;
  std::uintptr_t start_ = 0;
  std::uintptr_t end_ = 0;
  bool readable_ = false;
  bool executable_ = false;
};

// The mapping holding the address, or null. The file lists mappings in address order.
const Mapping* mapping_of(std::uintptr_t address) {
  std::size_t low = 0;
  std::size_t high = mapping_count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (mappings[middle].end <= address) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == mapping_count || mappings[low].start > address) return nullptr;
  return &mappings[low];
}

// Whether the instruction that ends at `address` is a call. On x86-64: a direct call (E8 and
// four bytes) or an indirect one (FF with the ModRM register field 2, two to seven bytes with
// its address form and prefix). Elsewhere every code address is taken.
__attribute__((no_sanitize("address"))) bool follows_call(std::uintptr_t address) {
#if defined(__x86_64__)
  std::size_t before = 7;
  while (before > 0 && (address < before || !readable(address - before, before))) --before;
  const auto* code = reinterpret_cast<const unsigned char*>(address);
  if (before >= 5 && code[-5] == 0xE8) return true;
  for (std::size_t length = 2; length <= before; ++length) {
    if (code[-static_cast<std::ptrdiff_t>(length)] == 0xFF &&
        ((code[1 - static_cast<std::ptrdiff_t>(length)] >> 3) & 7) == 2) {
      return true;
    }
  }
  return false;
#else
  (void)address;
  return true;
#endif
}

}  // namespace

bool read_memory_map() {
  mapping_count = 0;
  const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Line_Parser parser;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, read_buffer, sizeof read_buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) parser.feed(read_buffer[i]);
  }
  ::close(fd);
  return ok && mapping_count > 0;
}

Mapped mapped_at(std::uintptr_t address) {
  const Mapping* mapping = mapping_of(address);
  if (!mapping) return Mapped::none;
  return mapping->executable && mapping->readable ? Mapped::code : Mapped::data;
}

bool readable(std::uintptr_t address, std::size_t size) {
  while (size > 0) {
    const Mapping* mapping = mapping_of(address);
    if (!mapping || !mapping->readable) return false;
    const std::size_t here = mapping->end - address;
    if (here >= size) return true;
    address += here;
    size -= here;
  }
  return true;
}

// Reads words of other frames, which the address checker's stack poisoning would report.
__attribute__((no_sanitize("address"))) int scan_return_addresses(std::uintptr_t stack_pointer,
                                                                  void** out, int capacity) {
  const Mapping* stack = mapping_of(stack_pointer);
  if (!stack || !stack->readable) return 0;
  const std::uintptr_t word = sizeof(std::uintptr_t);
  std::uintptr_t at = (stack_pointer + word - 1) & ~(word - 1);
  const std::uintptr_t end = stack->end - at > max_scan_bytes ? at + max_scan_bytes : stack->end;
  int count = 0;
  for (; at + word <= end && count < capacity; at += word) {
    const std::uintptr_t value = *reinterpret_cast<const std::uintptr_t*>(at);
    if (mapped_at(value) == Mapped::code && follows_call(value))
      out[count++] = reinterpret_cast<void*>(value);
  }
  return count;
}

}  // namespace crash
