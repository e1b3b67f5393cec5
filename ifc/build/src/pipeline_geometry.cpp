#include "ifc/ifc_tree.h"
#include "open_file_steps.h"

bool run_geometry(Ifc_Tree& tree, bool recentre) { return tree.generate_geometry(recentre); }
