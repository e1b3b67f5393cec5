#pragma once
// Replacing a file so that it is never left half-written: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target.

#include <cstddef>
#include <filesystem>

// Creates the missing folders of the path, writes `size` bytes and renames the result over
// `target`. False on any failure (folder, open, short write, full disk, flush, close, rename);
// the target is then unchanged and no temporary file is left behind.
bool write_file_atomically(const std::filesystem::path& target, const void* data, size_t size);
