#include "ifc/ifc_context.h"

#include "ifc/ifc_display_records.h"
#include "prepared_objects_access.h"

Ifc_Context& ifc_context() {
  if (Making_Ahead* making = Making_Ahead::here()) [[unlikely]]
    return making->overreach();
  static Ifc_Context context;
  return context;
}

void ifc_context_reset() {
  ifc_context() = Ifc_Context{};
  ifc_set_current_strings(nullptr);
}

void ifc_delete_display_list(uint32_t& list_id) {
  if (list_id == 0) return;
  if (Display_List_Deleter hook = ifc_context().delete_display_list) hook(list_id);
  list_id = 0;
}

void IfcGeometricObject::delete_lists() {
  ifc_delete_display_list(face_list_);
  ifc_delete_display_list(edge_list_);
}
