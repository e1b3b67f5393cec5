#pragma once
// Stand-in for the text pool of the step branch and the hash of the texts branch
// (removed on merge).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

int64_t hash64_wcs(const char16_t* text);

class Ifc_Strings {
 public:
  const char16_t* intern(const char16_t* text);
  void clear();

 private:
  std::map<std::u16string, std::unique_ptr<char16_t[]>> texts_;
};
