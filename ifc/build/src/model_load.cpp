/*
 * Loads a model in up to three stages, reading the file, building the tree and generating
 * geometry, and stops after the one options.until names. Each stage needs the one before it to
 * have succeeded, and its outcome and timings go into the Model_Load that is returned. The context
 * and step store are shared by the whole process, so a new load clears them first.
 */
#include "ifc/model_load.h"

#include <chrono>
#include <exception>

#include "foundation/codepage.h"
#include "foundation/cpu_time.h"
#include "foundation/ui_services.h"
#include "ifc/current_tree.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_strings.h"
#include "ifc/model_tree_build.h"
#include "ifc/step_store.h"
#include "open_file_steps.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Model_Load load_model(std::u16string_view path, const Model_Load_Options& options) {
  Model_Load load;
  ifc_context_reset();
  ifc_context().dont_read_properties = options.dont_read_properties;
  step_store_reset(step_store_grow_open);
  load.header = std::make_unique<Ifc_File_Header>();
  auto start = std::chrono::steady_clock::now();
  double cpu_start = process_cpu_seconds();
  {
    // The bar lives only for this block, so removing it still counts in read_s.
    Ifc_Progress_Bar progress;
    Ifc_Read_Faults faults;
    load.read_ok =
        ifc_read_file(path, load.header.get(), options.refusal_reasons ? &faults : nullptr);
    if (options.refusal_reasons && !load.read_ok) load.refusal = incomplete_data_reason(faults);
    // A file can be read and still have lost records: that gives a warning, not a refusal.
    if (options.refusal_reasons && load.read_ok && faults.skipped > 0)
      show_warning(warning_records_skipped, path, clamped_count(faults.skipped),
                   faults.first_skipped);
  }
  load.read_s = seconds_since(start);
  load.read_cpu_s = process_cpu_seconds() - cpu_start;
  if (!load.read_ok || options.until == Model_Load_Until::read) return load;

  ifc_context().schema = ifc_schema();
  load.tree = ifc_new_current_tree();
  if (options.pool_owner) ifc_set_current_strings(&options.pool_owner->text_pool());
  if (options.until == Model_Load_Until::current_tree) return load;

  // Runs before the clock starts, so its time stays out of tree_s.
  if (options.before_build) options.before_build();
  start = std::chrono::steady_clock::now();
  cpu_start = process_cpu_seconds();
  try {
    Ifc_Progress_Bar progress;
    // A successful build moves the header into the project, leaving load.header null; after a stop
    // or an exception it is still here.
    load.built = build_model_tree(load.tree.get(), load.header, options.tree_threads,
                                  options.made_ahead_pacing, &load.made_ahead);
    if (!load.built) {
      // Empty when the store does hold a project record, so the build ended for another reason.
      const std::u16string missing = missing_project_reason();
      load.error = missing.empty() ? "the build was stopped" : utf16_to_utf8(missing);
    }
  } catch (const std::exception& e) {
    // built stays false, so the check after the timings returns before geometry.
    load.threw = true;
    load.error = std::string("invalid file: ") + e.what();
  }
  load.tree_s = seconds_since(start);
  load.tree_cpu_s = process_cpu_seconds() - cpu_start;
  if (!load.built || options.until != Model_Load_Until::geometry) return load;

  start = std::chrono::steady_clock::now();
  cpu_start = process_cpu_seconds();
  {
    Ifc_Progress_Bar progress;
    // A failure here leaves built true and the tree in place.
    load.geometry_ok =
        load.tree->generate_geometry(options.recentre, &load.geometry, options.geometry_workers);
  }
  load.geometry_s = seconds_since(start);
  load.geometry_cpu_s = process_cpu_seconds() - cpu_start;
  if (!load.geometry_ok)
    load.error = "the geometry run was stopped, or no geometry kernel is installed";
  return load;
}

// The tree goes first, while the step entities and the context still exist.
void release_model_load(Model_Load& load) {
  load.tree.reset();
  load.header.reset();
  release_step_entities();
  ifc_context_reset();
}
