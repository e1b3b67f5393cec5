#pragma once
// ifc-load's end-to-end stage (--until all): the file goes through the open-file pipeline (read,
// model tree, layer tree, geometry, property rows), as the open command loads it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/codepage.h"
#include "foundation/localisation.h"
#include "foundation/text_format.h"
#include "ifc/ifc_schema.h"
#include "ifc/open_file.h"
#include "ifc/revision_compare.h"
#include "ifc/tree_counts.h"
#include "model_read.h"
#include "stage_times.h"
#include "tree_load.h"
#include "ui/headless_services.h"

// Prints the stage times, the counts and the peak memory; 0 on a successful load. With a
// revision path, that file is then opened as the model's revision and what the comparison found
// is printed on one line; a revision that is not merged makes the result non-zero.
inline int run_pipeline_load(const std::string& path, std::uint64_t file_bytes, std::uint64_t bytes,
                             Headless_Services& services, bool with_tree,
                             const std::string& revision = {}) {
  // What the window checks before it loads, told in its words.
  const std::u16string path16 = utf8_to_utf16(path);
  if (const Ifc_Input_Check check = check_ifc_input(path16); !check.ok()) {
    const std::u16string message = cannot_open_text(path16, input_problem_text(check));
    std::fprintf(stderr, "%s\n", utf16_to_utf8(message).c_str());
    return 1;
  }
  Load_Stage_Times times;
  Opened_Model model = open_model_file(path16, &times);
  std::printf("file=%s\nfile_bytes=%llu\nbytes=%llu\nschema=%s\n", path.c_str(),
              static_cast<unsigned long long>(file_bytes), static_cast<unsigned long long>(bytes),
              schema_name(ifc_schema()));
  std::printf("read_mb_s=%.1f\n",
              times.read_s > 0 ? static_cast<double>(bytes) / 1e6 / times.read_s : 0.0);
  print_stage_times(times);
  if (model.tree) {
    std::printf("entities=%llu\n", static_cast<unsigned long long>(tree_entities(*model.tree)));
    const Ifc_Tree_Counts c = ifc_count_tree(*model.tree);
    std::printf(
        "projects=%llu\nsites=%llu\nbuildings=%llu\nstoreys=%llu\nspaces=%llu\nelements=%llu\n",
        static_cast<unsigned long long>(c.projects), static_cast<unsigned long long>(c.sites),
        static_cast<unsigned long long>(c.buildings), static_cast<unsigned long long>(c.storeys),
        static_cast<unsigned long long>(c.spaces), static_cast<unsigned long long>(c.elements));
  }
  std::printf("total_s=%.3f\ntotal_cpu_s=%.3f\npeak_rss_mb=%.1f\n", stage_wall_total(times),
              stage_cpu_total(times), peak_rss_mb());
  if (!model.tree) {
    // The window's message for a refused file; the warnings that say why are on stderr already.
    if (!model.refusal.empty()) {
      const std::u16string message = cannot_open_text(path16, model.refusal);
      std::fprintf(stderr, "%s\n", utf16_to_utf8(message).c_str());
    } else if (services.warnings().empty()) {
      std::fprintf(stderr, "the load failed or was stopped\n");
    }
    return 1;
  }
  if (with_tree) print_tree(*model.tree);
  if (revision.empty()) return 0;
  const std::size_t warnings_before = services.warnings().size();
  std::u16string refusal;
  if (!open_revision_file(*model.tree, *model.layers, utf8_to_utf16(revision), &refusal)) {
    if (!refusal.empty())
      std::fprintf(stderr, "%s\n",
                   utf16_to_utf8(cannot_open_text(utf8_to_utf16(revision), refusal)).c_str());
    else if (services.warnings().size() == warnings_before)
      std::fprintf(stderr, "the revision could not be loaded\n");
    return 1;
  }
  const Revision_Change_Counts changes = count_revision_changes(*model.tree);
  std::printf("added=%llu deleted=%llu changed=%llu\n",
              static_cast<unsigned long long>(changes.added),
              static_cast<unsigned long long>(changes.deleted),
              static_cast<unsigned long long>(changes.changed));
  return 0;
}
