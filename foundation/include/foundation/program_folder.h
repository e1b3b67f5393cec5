#pragma once
// The folder the running program lies in (its language files, plug-ins and manuals lie beside
// it), read from /proc/self/exe, ending with '/'. Empty when the link cannot be read.
#include <string>

std::u16string program_folder();
