#include "ifc/ifc_tree.h"
#include "ifc/step_store.h"
#include "open_file_steps.h"

bool run_geometry(Ifc_Tree& tree, bool recentre) {
  static_cast<void>(recentre);
  // Until the geometry kernel's run is installed: the model has no meshes.
  release_step_entities();
  tree.geometry_generated = 1;
  return true;
}
