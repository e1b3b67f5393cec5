// Headless summary of a model file: what the command-line run shows until the viewer exists.
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc";
  std::printf("Corvane View %s (headless summary)\n", CORVANE_VERSION);
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("file: %s\nsize: %llu bytes\n", path.c_str(), static_cast<unsigned long long>(size));
  return 0;
}
