#pragma once
// File names are UTF-16 texts inside the program and UTF-8 bytes for the Linux file system.

#include <string>
#include <string_view>

// UTF-16 to UTF-8 for file-system calls. An unpaired surrogate becomes U+FFFD, so a damaged
// name still converts (and simply names no existing file).
std::string path_to_native(std::u16string_view text);

// UTF-8 from the file system (or any UTF-8 text) to UTF-16. Bytes that are not valid UTF-8
// become U+FFFD each.
std::u16string path_from_native(std::string_view text);
