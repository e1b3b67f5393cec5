// ifc-load FILE [--until read|tree|geometry|all]: loads a model headless and prints one
// key=value per line (sizes, counts, stage times, peak memory) for benchmarks. Exit code 0 on a
// successful load; otherwise non-zero with the warning text on stderr.
#include <cstdio>
#include <cstring>
#include <string>

#include "model_read.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: ifc-load FILE [--until read|tree|geometry|all]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return usage();
  std::string until = "all";
  if (argc == 4) {
    if (std::strcmp(argv[2], "--until") != 0) return usage();
    until = argv[3];
  }
  if (until != "read" && until != "tree" && until != "geometry" && until != "all") return usage();
  // Only the read stage exists so far; the later stages are added as they are built.
  const std::string path = argv[1];
  Headless_Services services;
  const Model_Read r = read_model(path, services);
  std::printf("file=%s\nbytes=%llu\nschema=%s\nrecords=%llu\n", path.c_str(),
              static_cast<unsigned long long>(r.bytes), schema_name(r.schema),
              static_cast<unsigned long long>(r.records));
  std::printf("read_s=%.3f\nread_mb_s=%.1f\n", r.read_s,
              r.read_s > 0 ? static_cast<double>(r.bytes) / 1e6 / r.read_s : 0.0);
  std::printf("total_s=%.3f\npeak_rss_mb=%.1f\n", r.read_s, peak_rss_mb());
  if (!r.ok) {
    std::fprintf(stderr, "%s\n", r.warning.empty() ? "the load was stopped" : r.warning.c_str());
    return 1;
  }
  return 0;
}
