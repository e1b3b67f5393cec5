#pragma once
// Process-wide state of the IFC model layer, kept in one place so that a test (or the revision
// code) can start from a clean state with ifc_context_reset().
//
// The model layer works on one model at a time: entity constructors, the factory and the
// relationship handlers find "the current" id tables, units and schema here rather than
// receiving them as arguments. The current text pool is ifc_current_strings (ifc/ifc_strings.h);
// ifc_context_reset clears it too.
#include <cstdint>
#include <vector>

#include "ifc/entity_deps.h"

class Ifc_Node;
class Ifc_Tree_Node;

// Deletes one display list of the renderer. The renderer installs it (with its GL context made
// current); the model layer has no GL of its own. Null: display-list ids are only cleared.
using Display_List_Deleter = void (*)(uint32_t list_id);

// Length, area, volume and mass scales and unit codes of the project whose values are shown.
struct Ifc_Current_Units {
  double length_scale = 0.0;
  double area_scale = 0.0;
  double volume_scale = 0.0;
  double mass_scale = 0.0;
  int32_t length_code = 0;
  int32_t area_code = 0;
  int32_t volume_code = 0;
  int32_t mass_code = 0;
};

struct Ifc_Context {
  // Current id -> object and id -> node tables (of some Ifc_Tree), or null.
  Dptr_vct<Ifc_Node*>* objects = nullptr;
  Dptr_vct<Ifc_Tree_Node*>* nodes = nullptr;
  // Schema of the file being read: 1 for the IFC2X family, 2 for IFC4, 3 for IFC 4.3, 0 before any
  // header.
  int32_t schema = 0;
  // Plane angles of the model being built are in degrees.
  uint8_t plane_angle_degrees = 1;
  Ifc_Current_Units units;
  // Copy of the program setting of the same name; the open pipeline sets it before a build.
  bool dont_read_properties = false;
  Display_List_Deleter delete_display_list = nullptr;

  // Factory guard: the new ids of the records whose constructors are running, outermost first
  // (a byte per id of the model would stay resident for the whole load), and the nesting depth.
  std::vector<uint32_t> under_construction;
  uint32_t construction_depth = 0;
};

// The current context. A constructor running ahead of the build on a worker gets a blank one, and
// its object is made again by the build's thread (ifc/prepared_objects.h).
Ifc_Context& ifc_context();

// Back to the state of program start: no current tables, no current text pool
// (ifc_set_current_strings), schema 0, default flags, no display-list hook, no record under
// construction.
void ifc_context_reset();

// Deletes the display list through the installed hook when the id is not 0, then sets it to 0.
void ifc_delete_display_list(uint32_t& list_id);
