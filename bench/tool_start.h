#pragma once
// What every command-line tool does first: it answers --help (and a call it cannot run) with its
// usage, and it speaks as the program does, from the English language file beside it, so that
// captions, units and messages it prints or draws are the program's English texts, never raw
// keys or the component library's Polish defaults. Qt-free.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "foundation/localisation.h"
#include "foundation/program_folder.h"

// True when an argument asks for the usage: "--help" or "-h".
inline bool asks_for_help(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// An argument that names an option (starts with "-"), not a file or a value.
inline bool is_option(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

// Prints "usage: " and the text; asked for: on stdout with exit code 0, else (a wrong call) on
// stderr with exit code 2.
inline int print_usage(const char* usage, bool asked = false) {
  std::fprintf(asked ? stdout : stderr, "usage: %s\n", usage);
  return asked ? 0 : 2;
}

// Makes the folder a tool writes into, with its parents. False, with the reason on stderr, when
// it cannot: a tool then ends with an error instead of failing on every file.
inline bool make_output_folder(const std::filesystem::path& folder, const char* tool) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return true;
  std::fprintf(stderr, "%s: cannot create the folder %s: %s\n", tool, folder.c_str(),
               error ? error.message().c_str() : "a file of that name is in the way");
  return false;
}

// Loads lang/English.lang beside the tool into the program's table and has the component library
// take its texts from there, as the program's start-up does. False, with a line on stderr, when
// the file cannot be read (texts then show as their keys).
inline bool load_tool_texts() {
  const std::filesystem::path file =
      std::filesystem::path(utf16_to_utf8(program_folder())) / "lang" / "English.lang";
  global_strings().clear();
  const bool loaded = global_strings().load(file);
  if (!loaded) std::fprintf(stderr, "the language file %s could not be read\n", file.c_str());
  set_text_translator([](std::string_view key) { return global_strings().get(key); });
  return loaded;
}
