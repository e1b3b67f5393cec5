// " Element Specific" rows: the attributes of an element shown as if they were properties, by
// the node's type, then the rows every object and product gets.
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/ifc_config.h"
#include "foundation/shell_services.h"
#include "foundation/codepage.h"
#include "foundation/text_util.h"
#include "ifc/generated_rows.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_elements.h"
#include "ifc/ifc_materials.h"
#include "ifc/ifc_property_nodes.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"
#include "ifc/specific_property_generator.h"
#include "ifc/step_reader.h"
#include "row_threads.h"
#include "ifc/ifc_alignment.h"

namespace {

using Generator = Ifc_Specific_Property_Generator;

// A node without an object and an object of another class both give null, so one test in each
// caller covers both cases. The node itself must not be null.
template <class T>
const T* object_as(const Ifc_Tree_Node* node) {
  return dynamic_cast<const T*>(node->object());
}

// Gives locally built text a pointer from the text pool, so the row does not point into a string
// that dies when its function returns.
const char16_t* pooled(const std::u16string& text) { return ifc_intern(text.c_str()); }

void material_layer_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* layer = object_as<Ifc_Material_Layer>(node);
  if (!layer) return;
  g.add_measure(u"LayerThickness", layer->thickness(), step_kind_length);
  // The row appears only when the flag was given, which keeps a missing value apart from an
  // explicit false.
  if (layer->is_ventilated_set()) g.add_bool(u"IsVentilated", layer->is_ventilated());
}

void building_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* building = object_as<Ifc_Building>(node);
  if (!building) return;
  add_optional_measure(g, u"ElevationOfRefHeight", building->elevation_of_ref_height,
                       step_kind_length);
  add_optional_measure(g, u"ElevationOfTerrain", building->elevation_of_terrain, step_kind_length);
  g.add_text(u"LongName", building->long_name());
  // The address does not go through `g`: it gets a group of its own on the same node, captioned
  // BuildingAddress. A null address adds nothing.
  add_address_rows(node, building->building_address, u"BuildingAddress");
}

// Serves the general facility as well as bridges, roads, railways and marine facilities; the table
// in rows_by_type lists each of those types separately.
void facility_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* facility = object_as<Ifc_Facility>(node);
  if (!facility) return;
  g.add_enum(u"PredefinedType", facility->predefined_type);
  g.add_text(u"LongName", facility->long_name());
}

void facility_part_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* part = object_as<Ifc_Facility_Part>(node);
  if (!part) return;
  g.add_enum(u"UsageType", part->usage_type);
  g.add_enum(u"PredefinedType", part->predefined_type);
  g.add_text(u"LongName", part->long_name());
}

void alignment_rows(Ifc_Tree_Node* node, Generator& g) {
  if (const auto* alignment = object_as<Ifc_Alignment>(node))
    g.add_enum(u"PredefinedType", alignment->predefined_type);
}

void referent_rows(Ifc_Tree_Node* node, Generator& g) {
  if (const auto* referent = object_as<Ifc_Referent>(node))
    g.add_enum(u"PredefinedType", referent->predefined_type);
}

void alignment_layout_rows(Ifc_Tree_Node* node, Generator& g) {
  if (const auto* layout = object_as<Ifc_Alignment_Layout>(node))
    add_optional_measure(g, u"RailHeadDistance", layout->rail_head_distance, step_kind_length);
}

// The design parameters the segment was laid out by, in the order of their attributes.
void alignment_segment_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* segment = object_as<Ifc_Alignment_Segment>(node);
  if (!segment) return;
  for (const Ifc_Segment_Parameter& p : segment->parameters()) {
    // The kind decides which field of the parameter is read: `label` for text, `value` for lengths
    // and plain numbers, `index` for enumerations. A kind without a case would add no row, so a
    // new one needs its own branch here.
    switch (p.kind) {
      case Ifc_Segment_Parameter::text:
        g.add_text(p.name, p.label);
        break;
      case Ifc_Segment_Parameter::length:
        g.add_measure(p.name, p.value, step_kind_length);
        break;
      case Ifc_Segment_Parameter::number:
        g.add_measure(p.name, p.value, step_kind_real);
        break;
      case Ifc_Segment_Parameter::enumeration:
        g.add_enum(p.name, p.index);
        break;
    }
  }
}

void storey_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* storey = object_as<Ifc_Building_Storey>(node);
  if (!storey) return;
  add_optional_measure(g, u"Elevation", storey->elevation, step_kind_length);
  g.add_text(u"LongName", storey->long_name());
}

void predefined_type_rows(Ifc_Tree_Node* node, Generator& g) {
  if (const auto* element = object_as<Ifc_Building_Element>(node))
    g.add_enum(u"PredefinedType", element->predefined_type());
}

// Doors and windows are read through the same two field names, so one template serves both; the
// table names the class for each type id.
template <class Door_Or_Window>
void overall_size_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* opening_filler = object_as<Door_Or_Window>(node);
  if (!opening_filler) return;
  add_optional_measure(g, u"OverallHeight", opening_filler->overall_height, step_kind_length);
  add_optional_measure(g, u"OverallWidth", opening_filler->overall_width, step_kind_length);
}

void distribution_point_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* point = object_as<Ifc_Electric_Distribution_Point>(node);
  if (!point) return;
  g.add_enum(u"DistributionPointFunction", point->distribution_point_function);
  g.add_text(u"UserDefinedFunction", point->user_defined_function);
}

std::u16string joined_lines(const std::vector<std::u16string>& lines) {
  std::u16string out;
  for (const std::u16string& line : lines) {
    // The separator depends on the text gathered so far, not on the position in the list. Leading
    // empty lines therefore vanish, while later ones are kept: {"", "a"} gives "a", and {"a", "",
    // "b"} gives "a", an empty line, then "b".
    if (!out.empty()) out += u'\n';
    out += line;
  }
  return out;
}

// Each caption is paired with the index of its list in `header.lists`, and the rows are added in
// the order of this table. A further header entry needs only a line here, provided its index lies
// within `lists`.
void file_header_rows(Ifc_Tree_Node* node, const Ifc_File_Header& header) {
  struct Header_Row {
    const char16_t* caption;
    int list;
  };
  static constexpr Header_Row rows[] = {
      {u"Time Stamp", Ifc_File_Header::time_stamp},
      {u"Author", Ifc_File_Header::author},
      {u"Organization", Ifc_File_Header::organization},
      {u"Preprocessor Version", Ifc_File_Header::preprocessor_version},
      {u"Originating System", Ifc_File_Header::originating_system},
      {u"Authorization", Ifc_File_Header::authorization},
      {u"Description", Ifc_File_Header::description},
      {u"Implementation Level", Ifc_File_Header::implementation_level},
      {u"Schema Identifiers", Ifc_File_Header::schema_identifiers},
  };
  // A second generator on the same node puts these rows in a group apart from the element's own
  // rows, although the caller's generator is still in use.
  Generator g(node, u"File Header", ifc_group_plain, false);
  for (const Header_Row& row : rows)
    g.add_text(row.caption, pooled(joined_lines(header.lists[size_t(row.list)])));
}

void project_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* project = object_as<Ifc_Project>(node);
  if (!project) return;
  // The file name comes from current_file_name() and not from the project object, so it depends on
  // which file is current when the rows are made.
  g.add_text(u"FileName", pooled(current_file_name()));
  g.add_text(u"LongName", project->long_name());
  g.add_text(u"Phase", project->phase());
  if (project->header()) file_header_rows(node, *project->header());
}

void proxy_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* proxy = object_as<Ifc_Proxy>(node);
  if (!proxy) return;
  g.add_enum(u"ProxyType", proxy->proxy_type());
  g.add_text(u"Tag", proxy->get_tag());
}

// Grade, diameter, cross-section area and role are passed on unconditionally, while the bar length
// and surface carry a set flag. The surface is tested by hand because it is an enumeration and
// add_optional_measure takes measures.
void reinforcing_bar_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* bar = object_as<Ifc_Reinforcing_Bar>(node);
  if (!bar) return;
  g.add_text(u"SteelGrade", bar->steel_grade);
  g.add_measure(u"NominalDiameter", bar->nominal_diameter, step_kind_length);
  g.add_measure(u"CrossSectionArea", bar->cross_section_area, step_kind_area);
  add_optional_measure(g, u"BarLength", bar->bar_length, step_kind_length);
  g.add_enum(u"BarRole", bar->bar_role);
  if (bar->bar_surface.set) g.add_enum(u"BarSurface", bar->bar_surface.value);
}

void reinforcing_mesh_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* mesh = object_as<Ifc_Reinforcing_Mesh>(node);
  if (!mesh) return;
  g.add_text(u"SteelGrade", mesh->steel_grade);
  add_optional_measure(g, u"MeshLength", mesh->mesh_length, step_kind_length);
  // An unset width is passed on as 0.0, so this measure is handed over in either case.
  g.add_measure(u"MeshWidth", mesh->mesh_width.set ? mesh->mesh_width.value : 0.0,
                step_kind_length);
  g.add_measure(u"LongitudinalBarNominalDiameter", mesh->longitudinal_bar_nominal_diameter,
                step_kind_length);
  g.add_measure(u"TransverseBarNominalDiameter", mesh->transverse_bar_nominal_diameter,
                step_kind_length);
  g.add_measure(u"LongitudinalBarCrossSectionArea", mesh->longitudinal_bar_cross_section_area,
                step_kind_area);
  g.add_measure(u"TransverseBarCrossSectionArea", mesh->transverse_bar_cross_section_area,
                step_kind_area);
  g.add_measure(u"LongitudinalBarSpacing", mesh->longitudinal_bar_spacing, step_kind_length);
  g.add_measure(u"TransverseBarSpacing", mesh->transverse_bar_spacing, step_kind_length);
}

void site_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* site = object_as<Ifc_Site>(node);
  if (!site) return;
  g.add_text(u"RefLatitude", site->ref_latitude);
  g.add_text(u"RefLongitude", site->ref_longitude);
  add_optional_measure(g, u"RefElevation", site->ref_elevation, step_kind_length);
  g.add_text(u"LandTitleNumber", site->land_title_number);
  g.add_text(u"LongName", site->long_name());
  // As with buildings, the address forms a separate group on the node and is left out when the
  // site has none.
  add_address_rows(node, site->site_address, u"SiteAddress");
}

void space_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* space = object_as<Ifc_Space>(node);
  if (!space) return;
  g.add_enum(u"InteriorOrExteriorSpace", space->space_type);
  add_optional_measure(g, u"ElevationWithFlooring", space->elevation_with_flooring,
                       step_kind_length);
  g.add_text(u"LongName", space->long_name());
}

void stair_flight_rows(Ifc_Tree_Node* node, Generator& g) {
  const auto* flight = object_as<Ifc_Stair_Flight>(node);
  if (!flight) return;
  // The counts are tested for being set, not for being nonzero, so an explicit 0 is still shown
  // and a missing count is not.
  if (flight->number_of_risers.set) g.add_integer(u"NumberOfRiser", flight->number_of_risers.value);
  if (flight->number_of_treads.set)
    g.add_integer(u"NumberOfTreads", flight->number_of_treads.value);
  add_optional_measure(g, u"RiserHeight", flight->riser_height, step_kind_length);
  add_optional_measure(g, u"TreadLength", flight->tread_length, step_kind_length);
}

using Type_Rows = void (*)(Ifc_Tree_Node*, Generator&);

// Maps a node's type id to the function that adds its rows. The lookup is by exact id with no
// fallback to a supertype, which is why IfcSlabStandardCase stands beside IfcSlab with the same
// function. A new type needs an entry of its own; without one it gets just the common rows. The
// table is built on the first call and not changed afterwards.
const std::unordered_map<int32_t, Type_Rows>& rows_by_type() {
  using namespace ifc_type;
  static const std::unordered_map<int32_t, Type_Rows> table = {
      {Ost_LayerNode, material_layer_rows},
      {IfcBuilding, building_rows},
      {IfcBuildingStorey, storey_rows},
      {IfcAlignment, alignment_rows},
      {IfcReferent, referent_rows},
      {IfcAlignmentCant, alignment_layout_rows},
      {IfcAlignmentSegment, alignment_segment_rows},
      {IfcFacility, facility_rows},
      {IfcBridge, facility_rows},
      {IfcRoad, facility_rows},
      {IfcRailway, facility_rows},
      {IfcMarineFacility, facility_rows},
      {IfcFacilityPart, facility_part_rows},
      {IfcFacilityPartCommon, facility_part_rows},
      {IfcBridgePart, facility_part_rows},
      {IfcRoadPart, facility_part_rows},
      {IfcRailwayPart, facility_part_rows},
      {IfcMarinePart, facility_part_rows},
      {IfcCovering, predefined_type_rows},
      {IfcFooting, predefined_type_rows},
      {IfcPile, predefined_type_rows},
      {IfcRailing, predefined_type_rows},
      {IfcRamp, predefined_type_rows},
      {IfcRoof, predefined_type_rows},
      {IfcSlab, predefined_type_rows},
      {IfcSlabStandardCase, predefined_type_rows},
      {IfcStair, predefined_type_rows},
      {IfcDoor, overall_size_rows<Ifc_Door>},
      {IfcWindow, overall_size_rows<Ifc_Window>},
      {IfcElectricDistributionPoint, distribution_point_rows},
      {IfcProject, project_rows},
      {IfcProxy, proxy_rows},
      {IfcReinforcingBar, reinforcing_bar_rows},
      {IfcReinforcingMesh, reinforcing_mesh_rows},
      {IfcSite, site_rows},
      {IfcSpace, space_rows},
      {IfcStairFlight, stair_flight_rows},
  };
  return table;
}

// Turns the stored purpose into its literal. An unset purpose, or a value that is not one of the
// five listed, gives null instead of the name of some unrelated enumeration value.
const char16_t* address_purpose(const Opt_Int& purpose) {
  if (!purpose.set) return nullptr;
  switch (purpose.value) {
    case ifc_enum::USERDEFINED:
    case ifc_enum::OFFICE:
    case ifc_enum::SITE:
    case ifc_enum::HOME:
    case ifc_enum::DISTRIBUTIONPOINT:
      return ifc_enum_literal(purpose.value);
    default:
      return nullptr;
  }
}

// The property branches at and below `top` sorted by name; the walk steps over each branch's
// subtree, so no branch lies in another's.
void sort_property_branches(Ifc_Tree_Node* top, Name_Sorts& branches) {
  // The first node past the subtree bounds the walk, since next_in_tree would otherwise run on
  // into whatever follows `top`. It is null when nothing follows, hence the separate test of `n`.
  const Smp_Node* end = top->next_after_subtree();
  Smp_Node* n = top;
  while (n && n != end) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->type_id() == ifc_type::Ost_PropertyBranch) {
      // The branch is only collected here; its children are put in order later by
      // Name_Sorts::sort, so the walk does not reorder nodes it is still stepping through.
      branches.add(node);
      n = node->next_after_subtree();
    } else {
      n = node->next_in_tree();
    }
  }
}

}  // namespace

// Either switch is enough: the one of the current context or the one of the program configuration.
// A missing configuration counts as not disabling anything.
bool generated_rows_disabled() {
  const Ifc_Config* config = program_config();
  return ifc_context().dont_read_properties || (config && config->dont_read_properties);
}

// Takes pointers to node pointers, as a sort over an array of nodes passes them. A node without an
// object is compared with a null name, and letter case makes no difference to the order.
int compare_names_nocase(Smp_Node* const* a, Smp_Node* const* b) {
  const Ifc_Node* oa = static_cast<const Ifc_Tree_Node*>(*a)->object();
  const Ifc_Node* ob = static_cast<const Ifc_Tree_Node*>(*b)->object();
  return wcsicmp_null(oa ? oa->get_name() : nullptr, ob ? ob->get_name() : nullptr);
}

// Adds rows in three steps: those of the node's type, the object type for any Ifc_Object, then
// identity and naming rows for products. A node that is no product still keeps what the first two
// steps gave it. In a comparison by name the leading space of the group's caption ranks before any
// letter.
void add_element_specific_rows(Ifc_Tree_Node* node) {
  if (!node || node->type_id() == ifc_type::Ost_Podloze) return;
  Generator g(node, u" Element Specific", ifc_group_plain, false);
  const auto& table = rows_by_type();
  // The key is the type of the node, not of its object; the function found there checks the
  // object's class again through object_as.
  if (auto it = table.find(node->type_id()); it != table.end()) it->second(node, g);
  if (const auto* object = object_as<Ifc_Object>(node))
    g.add_text(u"ObjectType", object->object_type());
  const Ifc_Product* product = node->get_product();
  if (!product) return;
  g.add_text(u"Guid", product->global_id());
  g.add_text(u"Tag", product->get_tag());
  g.add_text(u"Name", product->get_name());
  g.add_text(u"Description", product->get_description());
  // The entity name is taken from the product's own type id, which need not be the node's. The
  // converted string is local, so its pooled copy is what the row receives.
  const std::u16string entity = utf8_to_utf16(ifc_type_name(product->type_id()));
  g.add_text(u"IfcEntity", pooled(entity));
}

// Tests both pointers itself, so callers can hand over an address that may be missing. The caption
// names the group and tells a site's address from a building's.
void add_address_rows(Ifc_Tree_Node* node, const Ifc_Address* address, const char16_t* caption) {
  if (!node || !address) return;
  Generator g(node, caption, ifc_group_plain, false);
  g.add_text(u"Purpose", address_purpose(address->purpose));
  g.add_text(u"Description", address->description);
  g.add_text(u"UserDefinedPurpose", address->user_defined_purpose);
  const auto* postal = dynamic_cast<const Ifc_Postal_Address*>(address);
  // Purpose, description and user-defined purpose belong to every address; an address of another
  // kind ends with these three.
  if (!postal) return;
  g.add_text(u"InternalLocation", postal->internal_location);
  g.add_text(u"AddressLines", postal->address_lines);
  g.add_text(u"PostalBox", postal->postal_box);
  g.add_text(u"Town", postal->town);
  g.add_text(u"Region", postal->region);
  g.add_text(u"PostalCode", postal->postal_code);
  g.add_text(u"Country", postal->country);
}

// Works in two passes: first rows are added to the tree's nodes and the group nodes, then the
// property branches are gathered for sorting. `threads` bears on the sorting alone; rows are added
// one node after another on the calling thread. When generated rows are disabled, neither pass
// runs, so nothing is sorted here either.
void add_element_specific_rows_all(Ifc_Tree& tree, int threads) {
  if (generated_rows_disabled()) return;
  Shared_Row_Objects shared_rows;
  // Rows go into property branches below the node being visited, so the walk steps over those
  // branches: they hold no elements.
  Smp_Node* n = tree.first_root();
  while (n) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->type_id() == ifc_type::Ost_PropertyBranch) {
      n = node->next_after_subtree();
      continue;
    }
    add_element_specific_rows(node);
    // Taken after the rows were added, so the next node may be the branch just made; the test at
    // the top of the loop then steps over it.
    n = node->next_in_tree();
  }
  // Group nodes the tree has adopted have no place under its roots, so the walk above does not
  // reach them.
  for (Ifc_Tree_Node* group : tree.group_nodes()) add_element_specific_rows(group);
  // Gathering starts once all rows are in, because a branch sorted earlier could still receive
  // rows out of order.
  Name_Sorts branches(row_threads(threads));
  // Stepping past a root's subtree leads to the next root, so each call covers one whole tree and
  // no branch is collected twice.
  for (Smp_Node* root = tree.first_root(); root; root = root->next_after_subtree())
    sort_property_branches(static_cast<Ifc_Tree_Node*>(root), branches);
  for (Ifc_Tree_Node* group : tree.group_nodes()) sort_property_branches(group, branches);
}

// Blocks of branches may be sorted at the same time. This relies on no collected branch lying
// inside another and on none being added twice, so two threads do not reorder the same children.
// The comparison only reads objects and names.
void Name_Sorts::sort() {
  run_row_blocks(nodes_.size(), 64, threads_, [this](size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) nodes_[i]->sort_children(compare_names_nocase, true);
  });
  // The list may be emptied only when all blocks are done, as they index into it. Afterwards a
  // further call has nothing to sort until new branches are added.
  nodes_.clear();
}
