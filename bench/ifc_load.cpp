// ifc-load FILE [--until read|tree|geometry|all] [--parsers N] [--workers N] [--tree-threads N]
// [--print-tree] [--dump-products] [--revision REV]: loads a model headless and prints one
// key=value per line (sizes, counts, each stage's wall seconds and the process's CPU seconds in
// it as NAME_s and NAME_cpu_s, peak memory) for benchmarks; "all" (the default) loads the file
// end to end through the open-file pipeline, as the open command does; with --print-tree also
// the whole model tree, one node a line, the node's type its first word (tree_load.h);
// --parsers sets the reader's parser threads (default half the processors besides two, at least
// 2); --workers the geometry run's worker threads (default the
// machine's hardware threads, at least 4; with --until geometry or --dump-products, which the
// option implies when no stage is named);
// --tree-threads the threads of the tree build (default the same count; with --until tree or
// geometry). --dump-products runs the geometry and prints only one JSON line per meshed product
// (product_dump.h). Every warning the load raises is written to stderr as "caption: text".
// --revision REV then opens REV as a revision of the model, as the window's open-revision command
// does, and prints what the comparison found as "added=N deleted=N changed=N" on one line. Exit
// code 0 on a successful load, also one with warnings; otherwise non-zero with the reason on
// stderr.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_schema.h"
#include "ifc/model_load.h"
#include "ifc/open_file.h"
#include "ifc/prepared_objects.h"
#include "ifc/tree_counts.h"
#include "model_read.h"
#include "pipeline_load.h"
#include "product_dump.h"
#include "tool_start.h"
#include "tree_load.h"
#include "ui/headless_services.h"

namespace {

constexpr char k_usage[] =
    "ifc-load FILE [--until read|tree|geometry|all] [--parsers N] [--workers N] "
    "[--tree-threads N] [--print-tree] [--dump-products] [--revision REV]";

int usage() { return print_usage(k_usage); }

void print_geometry(const Model_Load& load) {
  const Geometry_Run_Stats& g = load.geometry;
  std::printf(
      "geometry_s=%.3f\ngeometry_cpu_s=%.3f\nitem_meshes_s=%.3f\nworld_copies_s=%.3f\n"
      "openings_s=%.3f\nedges_s=%.3f\nworkers=%d\nproducts=%llu\ntriangles=%llu\n",
      load.geometry_s, load.geometry_cpu_s, g.item_meshes_s, g.world_copies_s, g.openings_s, g.edges_s, g.workers,
      static_cast<unsigned long long>(g.products), static_cast<unsigned long long>(g.triangles));
  std::printf("geometry_failures=%llu\n", static_cast<unsigned long long>(g.failed_products));
  if (g.failed_products != 0) std::printf("first_failure=#%u\n", g.first_failed_id);
}

void print_counts(const Ifc_Tree_Counts& c) {
  std::printf(
      "projects=%llu\nsites=%llu\nbuildings=%llu\nstoreys=%llu\nspaces=%llu\n"
      "elements=%llu\nfacilities=%llu\nfacility_parts=%llu\n",
      static_cast<unsigned long long>(c.projects), static_cast<unsigned long long>(c.sites),
      static_cast<unsigned long long>(c.buildings), static_cast<unsigned long long>(c.storeys),
      static_cast<unsigned long long>(c.spaces), static_cast<unsigned long long>(c.elements),
      static_cast<unsigned long long>(c.facilities),
      static_cast<unsigned long long>(c.facility_parts));
}

// The window's message for a file it refuses, on stderr.
void print_refusal(const std::string& path, const std::u16string& reason) {
  std::fprintf(stderr, "%s\n", utf16_to_utf8(cannot_open_text(utf8_to_utf16(path), reason)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (asks_for_help(argc, argv)) return print_usage(k_usage, true);
  if (argc < 2 || is_option(argv[1])) return usage();
  std::string until;
  int workers = 0;
  int tree_threads = 0;
  bool tree_wanted = false;
  bool dump = false;
  std::string revision;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--until") == 0 && i + 1 < argc) {
      until = argv[++i];
    } else if (std::strcmp(argv[i], "--parsers") == 0 && i + 1 < argc) {
      step_reader_set_parser_threads(std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) {
      workers = std::atoi(argv[++i]);
      if (workers < 1) return usage();
    } else if (std::strcmp(argv[i], "--tree-threads") == 0 && i + 1 < argc) {
      tree_threads = std::atoi(argv[++i]);
      if (tree_threads < 1) return usage();
    } else if (std::strcmp(argv[i], "--print-tree") == 0) {
      tree_wanted = true;
    } else if (std::strcmp(argv[i], "--dump-products") == 0) {
      dump = true;
    } else if (std::strcmp(argv[i], "--revision") == 0 && i + 1 < argc) {
      revision = argv[++i];
    } else {
      return usage();
    }
  }
  // The open-file pipeline runs the geometry with the program's own worker count.
  if (until.empty()) until = workers > 0 ? "geometry" : "all";
  if (until != "read" && until != "tree" && until != "geometry" && until != "all") return usage();
  if (dump) until = "geometry";
  if (workers > 0 && until != "geometry") return usage();
  if (tree_threads > 0 && until != "tree" && until != "geometry") return usage();
  // A revision is compared with the model the whole pipeline loaded.
  if (!revision.empty() && until != "all") return usage();
  // The stages after the geometry are added as they are built.
  const bool with_tree = until != "read";
  const bool with_geometry = until == "geometry" || until == "all";
  const std::string path = argv[1];
  std::error_code ec;
  std::uint64_t file_bytes = std::filesystem::file_size(path, ec);
  if (ec) file_bytes = 0;
  const std::uint64_t bytes = step_text_bytes(path, file_bytes);

  // Warnings and tree captions in the program's English.
  load_tool_texts();
  Headless_Services services;
  // Every warning of the load ("caption: text") goes to stderr; stdout keeps the figures alone.
  services.set_echo(stderr);
  Scoped_Ui_Services installed(services);
  geometry_init();
  if (until == "all")
    return run_pipeline_load(path, file_bytes, bytes, services, tree_wanted, revision);
  Model_Load_Options options;
  options.until = with_geometry ? Model_Load_Until::geometry
                  : with_tree   ? Model_Load_Until::tree
                                : Model_Load_Until::read;
  // The geometry run releases the records; they are counted before the build.
  std::uint64_t records = 0;
  options.before_build = [&records] { records = step_store_records(); };
  if (workers > 0) options.geometry_workers = workers;
  if (tree_threads > 0) options.tree_threads = tree_threads;
  // A refused file says why, as the window and --until all say it.
  options.refusal_reasons = true;
  Model_Load load = load_model(utf8_to_utf16(path), options);
  if (!with_tree) records = step_store_records();
  if (dump) {
    if (load.built && load.geometry_ok) dump_products(stdout, *load.tree);
    const bool ok = load.read_ok && load.built && load.geometry_ok;
    if (!ok && !load.refusal.empty())
      print_refusal(path, load.refusal);
    else if (!ok && !load.error.empty())
      std::fprintf(stderr, "%s\n", load.error.c_str());
    else if (!ok && services.warnings().empty())
      std::fprintf(stderr, "the load failed or was stopped\n");
    release_model_load(load);
    return ok ? 0 : 1;
  }
  std::printf("file=%s\nfile_bytes=%llu\nbytes=%llu\nschema=%s\nrecords=%llu\n", path.c_str(),
              static_cast<unsigned long long>(file_bytes), static_cast<unsigned long long>(bytes),
              schema_name(ifc_schema()), static_cast<unsigned long long>(records));
  std::printf("read_s=%.3f\nread_cpu_s=%.3f\nread_mb_s=%.1f\n", load.read_s, load.read_cpu_s,
              load.read_s > 0 ? static_cast<double>(bytes) / 1e6 / load.read_s : 0.0);
  if (!load.read_ok) {
    release_model_load(load);
    std::printf("total_s=%.3f\ntotal_cpu_s=%.3f\npeak_rss_mb=%.1f\n", load.read_s, load.read_cpu_s,
                peak_rss_mb());
    // Otherwise the warnings that say why are on stderr already.
    if (!load.refusal.empty())
      print_refusal(path, load.refusal);
    else if (services.warnings().empty())
      std::fprintf(stderr, "the load was stopped\n");
    return 1;
  }
  if (!with_tree) {
    release_model_load(load);
    std::printf("total_s=%.3f\ntotal_cpu_s=%.3f\npeak_rss_mb=%.1f\n", load.read_s, load.read_cpu_s,
                peak_rss_mb());
    return 0;
  }
  const Prepared_Objects_Stats& ahead = load.made_ahead;
  std::printf("tree_threads=%d\nmade_ahead=%llu\ntaken=%llu\noverreached=%llu\n", ahead.threads,
              static_cast<unsigned long long>(ahead.made),
              static_cast<unsigned long long>(ahead.taken),
              static_cast<unsigned long long>(ahead.overreached));
  std::printf("tree_s=%.3f\ntree_cpu_s=%.3f\nentities=%llu\n", load.tree_s, load.tree_cpu_s,
              static_cast<unsigned long long>(tree_entities(*load.tree)));
  if (load.built) print_counts(ifc_count_tree(*load.tree));
  if (load.built && with_geometry) print_geometry(load);
  std::printf("total_s=%.3f\ntotal_cpu_s=%.3f\npeak_rss_mb=%.1f\n",
              load.read_s + load.tree_s + load.geometry_s,
              load.read_cpu_s + load.tree_cpu_s + load.geometry_cpu_s, peak_rss_mb());
  if (!load.built || (with_geometry && !load.geometry_ok)) {
    std::fprintf(stderr, "%s\n", load.error.c_str());
    release_model_load(load);
    return 1;
  }
  if (tree_wanted) print_tree(*load.tree);
  release_model_load(load);
  return 0;
}
