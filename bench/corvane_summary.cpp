// Headless summary of a model file: what the command-line run shows until the viewer exists.
#include <cstdio>
#include <string>

#include "model_read.h"

int main(int argc, char** argv) {
  const std::string path =
      argc > 1 ? argv[1] : std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc";
  std::printf("Corvane View %s (headless summary)\n", CORVANE_VERSION);
  Headless_Services services;
  const Model_Read r = read_model(path, services);
  // Printed before the result is checked, so a failed read still shows the path and the sizes
  // recorded for it.
  std::printf("file:     %s\nsize:     %llu bytes (%llu bytes of STEP text)\n", path.c_str(),
              static_cast<unsigned long long>(r.file_bytes),
              static_cast<unsigned long long>(r.bytes));
  if (!r.ok) {
    // An empty warning leaves two possible causes, and the fallback text names both.
    std::fprintf(stderr, "the model could not be read: %s\n",
                 r.warning.empty() ? "stopped or not a STEP file" : r.warning.c_str());
    return 1;
  }
  std::printf("schema:   %s\nentities: %llu\n", schema_name(r.schema),
              static_cast<unsigned long long>(r.records));
  // The rate counts STEP text, not file bytes, in millions: 5,000,000 bytes in 0.5 s print 10.0
  // MB/s. A time of zero prints 0.0 instead of dividing by it.
  std::printf("stages:\n  read     %.3f s (%.1f MB/s)\n", r.read_s,
              r.read_s > 0 ? static_cast<double>(r.bytes) / 1e6 / r.read_s : 0.0);
  std::printf("peak memory: %.1f MB\n", peak_rss_mb());
  return 0;
}
