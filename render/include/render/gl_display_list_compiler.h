#pragma once
// The GL side of display records: lists compiled from meshes and line items, and the deletion of
// lists when the model frees its records. Lists live in the process's share group, so any
// control's context can make, call or delete them. A compiler serves the thread whose context is
// current; line items and the deletion are the main thread's.
#include <vector>

#include "ifc/display_list_compiler.h"

class Gl_Display_List_Compiler : public Display_List_Compiler {
 public:
  // A GL context of the process must be current.
  uint32_t compile_run_faces(Mesh_Run meshes) override;
  uint32_t compile_run_edges(Mesh_Run meshes) override;
  uint32_t compile_placed_lines(std::span<const Placed_Lines> items) override;

 private:
  // The vertices of the list being compiled; kept between lists so that they are not allocated
  // for each.
  std::vector<float> scratch_;
};

// Deletes one list; when no context is current, the first working control's context is made
// current first (the model may be freed outside a paint). Nothing when no control has a context:
// the lists went with the last context.
void gl_delete_display_list(uint32_t list_id);
// Installs gl_delete_display_list as the model layer's display-list deleter (a model reset
// removes it; a view installs it again whenever a model is attached).
void install_gl_display_list_deleter();
