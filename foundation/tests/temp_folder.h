#pragma once
// A fresh folder under the temporary directory for one test, removed with its content after it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/codepage.h"

class Temp_Folder {
 public:
  Temp_Folder() {
    std::string templ = (std::filesystem::temp_directory_path() / "corvane_test_XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    path_ = templ;
  }
  ~Temp_Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The UTF-16 form of a path inside the folder, as the program's APIs take it.
  std::u16string u16(const std::string& name) const {
    return utf8_to_utf16((path_ / name).string());
  }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};
