/*
 * Supplies minizip's table of file functions, replacing the opening for readers and writers and
 * the closing for writers only.
 */
#include "zip_io.h"

#include <cstdio>
#include <unistd.h>

namespace {

voidpf ZCALLBACK open_file(voidpf /*opaque*/, const void* filename, int mode) {
  if (filename == nullptr) return nullptr;
  const char* flags = nullptr;
  // A mode with both read and write bits fails this comparison and goes on to the branches below.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ) {
    flags = "rbe";
  } else if (mode & ZLIB_FILEFUNC_MODE_EXISTING) {
    flags = "r+be";
  } else if (mode & ZLIB_FILEFUNC_MODE_CREATE) {
    flags = "wbe";
  }
  if (flags == nullptr) return nullptr;
  return std::fopen(static_cast<const char*>(filename), flags);
}

int ZCALLBACK close_and_sync(voidpf /*opaque*/, voidpf stream) {
  auto* file = static_cast<FILE*>(stream);
  // The flush comes first because fsync sees only data already handed to the system.
  bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
  ok = ::fsync(fileno(file)) == 0 && ok;
  // The call stands before "&& ok" so the file is closed even after an earlier failure.
  ok = std::fclose(file) == 0 && ok;
  return ok ? 0 : EOF;
}

}  // namespace

zlib_filefunc64_def zip_reader_file_functions() {
  zlib_filefunc64_def def{};
  fill_fopen64_filefunc(&def);
  def.zopen64_file = open_file;
  return def;
}

zlib_filefunc64_def zip_writer_file_functions() {
  zlib_filefunc64_def def = zip_reader_file_functions();
  def.zclose_file = close_and_sync;
  return def;
}
