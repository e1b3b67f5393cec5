// The open-file pipeline and the open command's model part.
#include "ifc/open_file.h"

#include <malloc.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "foundation/codepage.h"
#include "foundation/cpu_time.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/memory_guard.h"
#include "foundation/shell_services.h"
#include "foundation/text_format.h"
#include "foundation/ui_services.h"
#include "ifc/generated_rows.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_strings.h"
#include "ifc/layer_tree_build.h"
#include "ifc/model_memory.h"
#include "ifc/model_tree_build.h"
#include "ifc/step_reader.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "open_file_steps.h"
#include "unshown_products.h"

int clamped_count(std::uint64_t n) { return n > std::uint64_t(INT32_MAX) ? INT32_MAX : int(n); }

std::u16string incomplete_data_reason(const Ifc_Read_Faults& faults) {
  using Header = Ifc_Read_Faults::Header;
  if (faults.input_failed)
    return global_strings().get(faults.archive ? "open.archive_entry_damaged" : "open.read_failed");
  switch (faults.header) {
    case Header::cut_off:
      return global_strings().get("open.header_cut_off");
    case Header::no_schema:
      return global_strings().get("open.no_schema");
    case Header::foreign_record:
      return global_strings().get("open.header_damaged");
    case Header::complete:
      break;
  }
  if (faults.cut_off) return global_strings().get("open.file_cut_off");
  return {};
}

std::u16string unreadable_records_reason(const Ifc_Read_Faults& faults) {
  return format_text(global_strings().get("open.records_unreadable"),
                     clamped_count(faults.skipped), clamped_count(faults.records),
                     faults.first_skipped);
}

namespace {

constexpr int warning_invalid_file = 14;

// The process-wide state a load changes, taken before it and given back when it fails, so that
// a model that stays open works on as before.
class Model_State_Keeper {
 public:
  Model_State_Keeper()
      : objects_(ifc_context().objects),
        nodes_(ifc_context().nodes),
        schema_(ifc_context().schema),
        plane_angle_degrees_(ifc_context().plane_angle_degrees),
        units_(ifc_context().units),
        dont_read_properties_(ifc_context().dont_read_properties),
        read_schema_(ifc_schema()),
        strings_(ifc_current_strings()),
        next_id_(step_id_next()),
        offset_(model_offset()),
        file_name_(current_file_name()) {}

  void restore() const {
    Ifc_Context& c = ifc_context();
    c.objects = objects_;
    c.nodes = nodes_;
    c.schema = schema_;
    c.plane_angle_degrees = plane_angle_degrees_;
    c.units = units_;
    c.dont_read_properties = dont_read_properties_;
    c.under_construction.clear();
    c.construction_depth = 0;
    set_ifc_schema(read_schema_);
    ifc_set_current_strings(strings_);
    step_id_renumber_start(next_id_);
    set_model_offset(offset_);
    current_file_name() = file_name_;
  }

 private:
  Dptr_vct<Ifc_Node*>* objects_;
  Dptr_vct<Ifc_Tree_Node*>* nodes_;
  int32_t schema_;
  uint8_t plane_angle_degrees_;
  Ifc_Current_Units units_;
  bool dont_read_properties_;
  int read_schema_;
  Ifc_Strings* strings_;
  uint32_t next_id_;
  Vector3d offset_;
  std::u16string file_name_;
};

// Ends a tree's update on every path out of the pipeline.
class Tree_Update {
 public:
  explicit Tree_Update(Smp_Tree& tree) : tree_(tree) { tree_.begin_update(); }
  ~Tree_Update() { tree_.end_update(); }
  Tree_Update(const Tree_Update&) = delete;
  Tree_Update& operator=(const Tree_Update&) = delete;

 private:
  Smp_Tree& tree_;
};

// Adds the wall and CPU seconds since the last lap to one stage's figures.
class Stage_Clock {
 public:
  explicit Stage_Clock(Load_Stage_Times* times) : times_(times) {}
  void lap(double Load_Stage_Times::*wall, double Load_Stage_Times::*cpu) {
    const auto now = std::chrono::steady_clock::now();
    const double cpu_now = process_cpu_seconds();
    if (times_) {
      times_->*wall += std::chrono::duration<double>(now - last_).count();
      times_->*cpu += cpu_now - last_cpu_;
    }
    last_ = now;
    last_cpu_ = cpu_now;
  }

 private:
  Load_Stage_Times* times_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  double last_cpu_ = process_cpu_seconds();
};

// Steps 8 to 10: the layer tree's branches, the geometry, the rows. False after Stop.
bool finish_loaded_model(Ifc_Tree* pool_owner, Ifc_Tree* tree, Lay_Tree* layers, Stage_Clock& clock,
                         const Load_Mesh_Watch* watch) {
  {
    Tree_Update layer_update(*layers);
    build_type_branch(*tree, *layers);
    build_membership_branches(*tree, *layers);
  }
  clock.lap(&Load_Stage_Times::layers_s, &Load_Stage_Times::layers_cpu_s);
  const bool generated = run_geometry(*tree, pool_owner == tree);
  // The workers' heaps keep what the run freed; it goes back to the system before the rows grow
  // the main thread's heap, so the two do not add up at the load's peak.
  malloc_trim(0);
  clock.lap(&Load_Stage_Times::geometry_s, &Load_Stage_Times::geometry_cpu_s);
  if (!generated) return false;
  if (watch && watch->ready) watch->ready(*tree);
  add_element_specific_rows_all(*tree);
  finish_object_rows();
  add_location_rows_all(*tree);
  add_membership_rows(*layers);
  clock.lap(&Load_Stage_Times::rows_s, &Load_Stage_Times::rows_cpu_s);
  return true;
}

bool pipeline_running = false;

// A model loaded beside the open one keeps to pool blocks of its own (model_memory.h).
class Pools_Set_Aside {
 public:
  Pools_Set_Aside() { model_pools_set_aside_free(true); }
  ~Pools_Set_Aside() { model_pools_set_aside_free(false); }
  Pools_Set_Aside(const Pools_Set_Aside&) = delete;
  Pools_Set_Aside& operator=(const Pools_Set_Aside&) = delete;
};

}  // namespace

Pipeline_Slot::Pipeline_Slot() : taken_(!pipeline_running) { pipeline_running = true; }

Pipeline_Slot::~Pipeline_Slot() {
  if (taken_) pipeline_running = false;
}

bool Pipeline_Slot::busy() { return pipeline_running; }

std::u16string cannot_open_text(std::u16string_view path, std::u16string_view reason) {
  return format_text(global_strings().get("message.CANNOT_OPEN_FILE"), path, reason);
}

std::u16string input_problem_text(const Ifc_Input_Check& check) {
  using Problem = Ifc_Input_Check::Problem;
  switch (check.problem) {
    case Problem::none:
      return {};
    case Problem::system_error:
      return utf8_to_utf16(std::generic_category().message(check.error));
    case Problem::empty:
      return global_strings().get("open.empty_file");
    case Problem::not_ifc:
      return global_strings().get("open.not_ifc_file");
    case Problem::no_ifc_in_archive:
      return global_strings().get("open.no_ifc_in_archive");
  }
  return {};
}

void prepare_model_context() {
  // The renderer's display-list hook outlives every load.
  const Display_List_Deleter deleter = ifc_context().delete_display_list;
  ifc_context_reset();
  ifc_context().delete_display_list = deleter;
  const Ifc_Config* config = program_config();
  ifc_context().dont_read_properties = config && config->dont_read_properties;
}

Build_Outcome build_tree_reporting(Ifc_Tree* tree, std::unique_ptr<Ifc_File_Header>& header,
                                   std::u16string_view path, bool quiet) {
  try {
    return build_model_tree(tree, header) ? Build_Outcome::built : Build_Outcome::not_built;
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory();
  } catch (const std::exception&) {
    // What went wrong inside (a dangling reference) is the file's fault; the user sees the
    // message in the language chosen, never the exception's own text.
    if (!quiet) show_warning(warning_invalid_file, path);
    return Build_Outcome::threw;
  }
}

bool load_ifc_model(Ifc_Tree* pool_owner, std::u16string_view path, Ifc_Tree* tree,
                    Lay_Tree* layers, Load_Stage_Times* times, std::u16string* refusal,
                    const Load_Mesh_Watch* watch) {
  if (!pool_owner || !tree || !layers) return false;
  Pipeline_Slot slot;
  if (!slot.taken()) return false;
  return load_model_in_slot(pool_owner, path, tree, layers, times, refusal, watch);
}

bool load_model_in_slot(Ifc_Tree* pool_owner, std::u16string_view path, Ifc_Tree* tree,
                        Lay_Tree* layers, Load_Stage_Times* times, std::u16string* refusal,
                        const Load_Mesh_Watch* watch) {
  prepare_model_context();
  ifc_set_current_strings(&pool_owner->text_pool());
  step_store_reset(step_store_grow_open);
  auto header = std::make_unique<Ifc_File_Header>();
  bool loaded = false;
  Stage_Clock clock(times);
  Ifc_Read_Faults faults;
  {
    Tree_Update update(*tree);
    const bool read = ifc_read_file(path, header.get(), refusal ? &faults : nullptr);
    clock.lap(&Load_Stage_Times::read_s, &Load_Stage_Times::read_cpu_s);
    if (!read && refusal) *refusal = incomplete_data_reason(faults);
    if (read) {
      // Records the reader could not read are told once the model stands; a file they leave
      // without a model is refused with their count instead.
      const bool held_back = refusal && faults.skipped > 0;
      ifc_context().schema = ifc_schema();
      tree->size_id_tables();
      // The header moves into the project when the build succeeds; otherwise it is freed here.
      const Build_Outcome built = build_tree_reporting(tree, header, path, held_back);
      clock.lap(&Load_Stage_Times::tree_s, &Load_Stage_Times::tree_cpu_s);
      if (built == Build_Outcome::built) {
        try {
          // Counted while the store still holds the records; told once the model stands.
          const Unshown_Products unsupported = take_products_without_object(*tree);
          const Unshown_Products unfollowed = take_unfollowed_relations(*tree);
          loaded = finish_loaded_model(pool_owner, tree, layers, clock, watch);
          if (loaded && held_back)
            show_warning(warning_records_skipped, path, clamped_count(faults.skipped),
                         faults.first_skipped);
          if (loaded) report_unfollowed_relations(unfollowed);
          if (loaded) report_unshown_products(unsupported, find_undrawn_products(*tree));
        } catch (const std::bad_alloc&) {
          fatal_out_of_memory();
        } catch (const std::exception&) {
          if (held_back)
            *refusal = unreadable_records_reason(faults);
          else
            show_warning(warning_invalid_file, path);
        }
      } else if (built == Build_Outcome::threw) {
        // Held back above: the records the reader lost are what the user can be told of.
        if (held_back) *refusal = unreadable_records_reason(faults);
      } else if (refusal && !tree->first_root()) {
        // No project among the records read. A Stop leaves the project's root and says nothing.
        *refusal = held_back ? unreadable_records_reason(faults) : missing_project_reason();
      }
    }
  }
  // The geometry run released the store already; a failure anywhere before leaves none either.
  release_step_entities();
  return loaded;
}

Opened_Model open_model_file(std::u16string_view path, Load_Stage_Times* times,
                             const Load_Mesh_Watch* watch) {
  Opened_Model opened;
  // Refused before anything of the running load (its current tables, the file name) is touched.
  if (Pipeline_Slot::busy()) return opened;
  const Model_State_Keeper before;
  opened.tree = std::make_unique<Ifc_Tree>();
  opened.layers = std::make_unique<Lay_Tree>();
  Ifc_Tree& tree = *opened.tree;
  current_file_name() = ifc_file_display_name(path);
  tree.revision_files().append(std::u16string(path));
  Ifc_File* file = tree.opened_files().append(std::u16string(path));
  bool loaded;
  {
    Pools_Set_Aside apart;
    Ifc_Progress_Bar progress;
    loaded = load_ifc_model(&tree, path, &tree, opened.layers.get(), times, &opened.refusal, watch);
  }
  if (loaded) file->root_node = tree.first_root();
  tree.release_node_table();
  clear_current_object_table();
  if (!loaded) {
    opened.layers.reset();
    opened.tree.reset();
    before.restore();
    release_freed_model_memory();
  }
  return opened;
}
