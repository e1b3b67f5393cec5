/*
 * Maps the running binary, finds its symbol table and uses it to name the program's own frames in
 * a call stack. prepare_symbols does the opening, mapping and checking ahead of time and fills the
 * shared program record; write_frames then only reads it. Each frame's address is turned into a
 * link address, checked against the program's range and searched for in the table. Frames that
 * fail a step, or all of them when preparation did not succeed, go to backtrace_symbols_fd.
 */
#include "crash_symbols.h"

#include "signal_safe_text.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace crash {
namespace {

using namespace signal_safe;

// symbols and names point into the mapped file, so they hold only while it stays mapped. They
// count only once ready is true; a failed preparation may leave other fields filled.
struct Program_Symbols {
  char path[4096];
  const Elf64_Sym* symbols = nullptr;
  std::size_t count = 0;
  const char* names = nullptr;
  std::size_t names_size = 0;
  std::uintptr_t bias = 0;        // load address minus link address
  std::uintptr_t first_code = 0;  // the program's loaded range, link addresses
  std::uintptr_t end_code = 0;
  bool ready = false;
};

Program_Symbols program;

int read_program_range(dl_phdr_info* info, std::size_t, void*) {
  // The first object listed is the program itself.
  program.bias = info->dlpi_addr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t end = segment.p_vaddr + segment.p_memsz;
    // end_code == 0 means no segment has been taken yet. Segments 0x0-0x1000 and 0x2000-0x3500
    // give the range 0x0 to 0x3500, gap included.
    if (program.end_code == 0 || segment.p_vaddr < program.first_code)
      program.first_code = segment.p_vaddr;
    if (end > program.end_code) program.end_code = end;
  }
  // A nonzero result ends dl_iterate_phdr, so libraries do not overwrite the program's values.
  return 1;
}

// Finds the symbol table and its names in a mapped ELF file; checks every offset it follows.
bool find_symbol_table(const unsigned char* image, std::size_t size) {
  if (size < sizeof(Elf64_Ehdr) || std::memcmp(image, ELFMAG, SELFMAG) != 0 ||
      image[EI_CLASS] != ELFCLASS64) {
    return false;
  }
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image);
  // Dividing the room left avoids a product that could overflow: with size 1000 and e_shoff 800,
  // 200 / 64 leaves room for 3 section headers, so an e_shnum of 4 is refused.
  if (header->e_shentsize != sizeof(Elf64_Shdr) || header->e_shoff > size ||
      (size - header->e_shoff) / sizeof(Elf64_Shdr) < header->e_shnum) {
    return false;
  }
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image + header->e_shoff);
  for (unsigned i = 0; i < header->e_shnum; ++i) {
    const Elf64_Shdr& table = sections[i];
    // sh_link of a symbol table is the index of its string table, so it is checked before it is
    // used as one.
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
    const Elf64_Shdr& names = sections[table.sh_link];
    // Each offset is compared with size first, so that the unsigned subtraction after it cannot
    // wrap.
    if (table.sh_offset > size || table.sh_size > size - table.sh_offset ||
        names.sh_offset > size || names.sh_size > size - names.sh_offset) {
      return false;
    }
    program.symbols = reinterpret_cast<const Elf64_Sym*>(image + table.sh_offset);
    program.count = table.sh_size / sizeof(Elf64_Sym);
    program.names = reinterpret_cast<const char*>(image + names.sh_offset);
    program.names_size = names.sh_size;
    return program.count > 0;
  }
  return false;
}

// The function of the program that holds the link address, or null.
const Elf64_Sym* function_at(std::uintptr_t address) {
  // A linear search, since the table is not sorted by address.
  for (std::size_t i = 0; i < program.count; ++i) {
    const Elf64_Sym& symbol = program.symbols[i];
    if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF) continue;
    // A function at 0x1000 of size 0x20 holds 0x1000 to 0x101f; one of size 0 matches its start
    // address only. The first test also keeps the subtraction from wrapping.
    if (address < symbol.st_value ||
        address - symbol.st_value >= (symbol.st_size ? symbol.st_size : 1))
      continue;
    if (symbol.st_name < program.names_size) return &symbol;
  }
  return nullptr;
}

// The name may run to the end of the table without its terminator: never read past it.
void write_name(int fd, const Elf64_Sym& symbol) {
  const char* name = program.names + symbol.st_name;
  std::size_t n = 0;
  while (symbol.st_name + n < program.names_size && name[n] != '\0') ++n;
  write_all(fd, name, n);
}

}  // namespace

bool prepare_symbols() {
  if (program.ready) return true;
  const ssize_t length = ::readlink("/proc/self/exe", program.path, sizeof program.path - 1);
  if (length <= 0) return false;
  program.path[length] = '\0';
  const int fd = ::open(program.path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  void* image = MAP_FAILED;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    // The mapping outlives the descriptor closed below. On success it is never unmapped, because
    // the program record keeps pointing into it.
    image = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  if (image == MAP_FAILED) return false;
  if (!find_symbol_table(static_cast<const unsigned char*>(image),
                         static_cast<std::size_t>(info.st_size))) {
    ::munmap(image, static_cast<std::size_t>(info.st_size));
    return false;
  }
  ::dl_iterate_phdr(read_program_range, nullptr);
  // Set last, when table, bias and range are all in place.
  program.ready = true;
  return true;
}

void write_frames(int fd, void* const* frames, int count, int exact_frame) {
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    // If a function ends at 0x1020 with a call, the return address 0x1020 already belongs to the
    // next function; 0x101f finds the right one.
    const std::uintptr_t looked_up = i == exact_frame ? address : address - 1;
    const Elf64_Sym* symbol = nullptr;
    if (program.ready && looked_up >= program.bias) {
      const std::uintptr_t linked = looked_up - program.bias;
      // Keeps addresses in libraries from being searched for in the program's table.
      if (linked >= program.first_code && linked < program.end_code) symbol = function_at(linked);
    }
    if (!symbol) {
      ::backtrace_symbols_fd(&frames[i], 1, fd);
      continue;
    }
    write_text(fd, program.path);
    write_text(fd, "(");
    write_name(fd, *symbol);
    write_text(fd, "+0x");
    // Counted from the frame's real address, not the one looked up, so a call that ends a function
    // gives an offset equal to its size.
    write_unsigned(fd, address - program.bias - symbol->st_value, 16);
    write_text(fd, ")[0x");
    write_unsigned(fd, address, 16);
    write_text(fd, "]\n");
  }
}

}  // namespace crash
