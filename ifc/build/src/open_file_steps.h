#pragma once
// Steps the open pipeline and the add-files merge share.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ifc/step_reader.h"

class Ifc_Tree;
class Lay_Tree;
struct Load_Stage_Times;
struct Load_Mesh_Watch;

// One pipeline run at a time: the layer-tree build and the geometry run let the application
// handle events, and a handler that starts another load would pull the store, the current
// tables and the renumbering from under the running one. A second run is refused.
class Pipeline_Slot {
 public:
  Pipeline_Slot();
  ~Pipeline_Slot();
  Pipeline_Slot(const Pipeline_Slot&) = delete;
  Pipeline_Slot& operator=(const Pipeline_Slot&) = delete;
  bool taken() const { return taken_; }
  // A run is going on.
  static bool busy();

 private:
  bool taken_;
};

// load_ifc_model for a caller that holds the pipeline slot already.
bool load_model_in_slot(Ifc_Tree* pool_owner, std::u16string_view path, Ifc_Tree* tree,
                        Lay_Tree* layers, Load_Stage_Times* times,
                        std::u16string* refusal = nullptr, const Load_Mesh_Watch* watch = nullptr);

// A clean model context for the next load (the renderer's display-list hook stays), with the
// program's dont_read_properties setting.
void prepare_model_context();

inline constexpr int warning_records_skipped = 19;

// A count as the warnings' %d takes it (at most INT32_MAX).
int clamped_count(std::uint64_t n);

// Why the reader refused the file, when its header or its data section was incomplete; empty
// otherwise (the reader's own warning, or Stop). For a read with Ifc_Read_Faults.
std::u16string incomplete_data_reason(const Ifc_Read_Faults& faults);

// "N of M records could not be read (the first: #id)".
std::u16string unreadable_records_reason(const Ifc_Read_Faults& faults);

enum class Build_Outcome { built, not_built, threw };

// build_model_tree; an exception shows warning 14 with the path (unless `quiet`) instead of
// escaping. On `built` the header has moved into the project.
Build_Outcome build_tree_reporting(Ifc_Tree* tree, std::unique_ptr<Ifc_File_Header>& header,
                                   std::u16string_view path, bool quiet = false);

// The whole-model geometry run of the tree (it releases the entity store); false after Stop.
bool run_geometry(Ifc_Tree& tree, bool recentre);
