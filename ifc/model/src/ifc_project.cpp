// The project: unit scales and codes, category group nodes, group filing and layer members.
#include <cmath>
#include <vector>

#include "foundation/shell_services.h"
#include "ifc/grp_tree_node.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"
#include "ifc/step_reader.h"

namespace {

// Scale and code of one kind of unit, from an SI unit or a conversion-based unit whose factor
// is given in the SI unit of that kind; anything else leaves the scale at -1 ("not converted")
// and the code as it was.
void convert_unit(Ifc_Named_Unit* unit, Ifc_Unit_Kind kind, int32_t si_name, double& scale,
                  int32_t& code) {
  scale = -1.0;
  if (auto* si = dynamic_cast<Ifc_SI_Unit*>(unit)) {
    scale = si->get_scale();
    code = ifc_si_unit_code(kind, si->prefix());
    return;
  }
  auto* converted = dynamic_cast<Ifc_Conversion_Based_Unit*>(unit);
  if (!converted || !converted->conversion_factor()) return;
  auto* base = dynamic_cast<Ifc_SI_Unit*>(converted->conversion_factor()->unit());
  if (!base || base->unit_type() != unit->unit_type() || base->name() != si_name) return;
  scale = converted->conversion_factor()->value() * base->get_scale();
  code = converted->code();
}

// A plane-angle unit counts as degrees when it is named DEGREE or when its conversion factor is
// one degree in radians: exporters name that unit freely ('Degrees', 'deg', ...), and reading
// their angles as radians turns every trimmed arc and revolution wrong.
bool is_degree_unit(const Ifc_Named_Unit* unit) {
  auto* converted = dynamic_cast<const Ifc_Conversion_Based_Unit*>(unit);
  if (!converted) return false;
  if (converted->code() == 28) return true;
  const Ifc_Measure_With_Unit* factor = converted->conversion_factor();
  if (!factor) return false;
  auto* base = dynamic_cast<const Ifc_SI_Unit*>(factor->unit());
  if (base && (base->unit_type() != ifc_enum::PLANEANGLEUNIT || base->name() != ifc_enum::RADIAN))
    return false;
  const double one_degree = 3.141592653589793 / 180.0;
  return std::fabs(factor->value() - one_degree) <= 1e-4 * one_degree;
}

// Which category a parentless group node is filed under, by its object's type.
enum class Group_Category { none, systems, groups, zones };

Group_Category category_of(int32_t type_id) {
  switch (type_id) {
    case ifc_type::IfcSystem:
    case ifc_type::IfcBuildingSystem:
    case ifc_type::IfcBuiltSystem:
    case ifc_type::IfcDistributionSystem:
    case ifc_type::IfcDistributionCircuit:
    case ifc_type::IfcElectricalCircuit:
    case ifc_type::IfcStructuralAnalysisModel:
      return Group_Category::systems;
    case ifc_type::IfcGroup:
      return Group_Category::groups;
    case ifc_type::IfcZone:
      return Group_Category::zones;
    default:
      return Group_Category::none;
  }
}

// Pre-order walk over the subtree below `top` (top itself excluded).
template <class F>
void for_each_below(Smp_Node* top, F f) {
  if (!top) return;
  const Smp_Node* end = top->next_after_subtree();
  for (Smp_Node* n = top->first_child(); n && n != end; n = n->next_in_tree())
    f(static_cast<Grp_Tree_Node*>(n));
}

}  // namespace

Ifc_Project::Ifc_Project(const Step_Entity* record) : Ifc_Object(record) {
  long_name_ = ifc_read_text(record, 5);
  phase_ = ifc_read_text(record, 6);
  units_ = dynamic_cast<Ifc_Unit_Assignment*>(ifc_attribute_object(record, 8));
  ifc_context().plane_angle_degrees = 1;
  make_category_nodes();
  apply_units();
}

Ifc_Project::~Ifc_Project() {
  delete layers_node_;
  delete groups_node_;
  delete systems_node_;
  delete zones_node_;
  header_.reset();
  // Nodes that were never filed (file_groups did not run) belong to nobody else; collect the
  // roots first, as deleting one deletes the members below it.
  std::vector<Grp_Tree_Node*> roots;
  for (auto& [id, node] : group_nodes_)
    if (!node->get_parent()) roots.push_back(node);
  for (Grp_Tree_Node* node : roots) delete node;
}

void Ifc_Project::make_category_nodes() {
  layers_node_ = new Grp_Tree_Node(ifc_type::Ost_Layers);
  groups_node_ = new Grp_Tree_Node(ifc_type::Ost_Groups);
  systems_node_ = new Grp_Tree_Node(ifc_type::Ost_Systems);
  zones_node_ = new Grp_Tree_Node(ifc_type::Ost_Zones);
}

void Ifc_Project::apply_units() {
  if (!units_) return;
  for (Ifc_Unit* unit : units_->units())
    if (auto* named = dynamic_cast<Ifc_Named_Unit*>(unit)) apply_unit(named);
}

void Ifc_Project::apply_unit(Ifc_Named_Unit* unit) {
  switch (unit->unit_type()) {
    case ifc_enum::LENGTHUNIT:
      convert_unit(unit, Ifc_Unit_Kind::length, ifc_enum::METRE, length_scale, length_code);
      // A switch for files whose declared length unit is wrong: read them as millimetres.
      if (is_command_line_switch("-force_mm")) {
        length_code = 4;
        length_scale = 0.001;
      }
      break;
    case ifc_enum::AREAUNIT:
      convert_unit(unit, Ifc_Unit_Kind::area, ifc_enum::SQUARE_METRE, area_scale, area_code);
      break;
    case ifc_enum::VOLUMEUNIT:
      convert_unit(unit, Ifc_Unit_Kind::volume, ifc_enum::CUBIC_METRE, volume_scale, volume_code);
      break;
    case ifc_enum::MASSUNIT:
      convert_unit(unit, Ifc_Unit_Kind::mass, ifc_enum::GRAM, mass_scale, mass_code);
      break;
    case ifc_enum::PLANEANGLEUNIT: {
      ifc_context().plane_angle_degrees = is_degree_unit(unit) ? 1 : 0;
      break;
    }
    default:
      break;
  }
}

void Ifc_Project::set_header(std::unique_ptr<Ifc_File_Header> header) {
  header_ = std::move(header);
}

Grp_Tree_Node* Ifc_Project::group_node(const Step_Entity* record) {
  if (!record) return nullptr;
  const int id = int(record->new_id);
  if (auto found = group_nodes_.find(id); found != group_nodes_.end()) return found->second;
  auto* node = new Grp_Tree_Node(record);
  if (!node->object()) {
    delete node;
    return nullptr;
  }
  group_nodes_[id] = node;
  return node;
}

void Ifc_Project::file_groups() {
  std::vector<Grp_Tree_Node*> unfiled;
  for (auto& [id, node] : group_nodes_) {
    if (node->get_parent()) continue;
    Grp_Tree_Node* category = nullptr;
    switch (category_of(node->object()->type_id())) {
      case Group_Category::systems:
        category = systems_node_;
        break;
      case Group_Category::groups:
        category = groups_node_;
        break;
      case Group_Category::zones:
        category = zones_node_;
        break;
      case Group_Category::none:
        break;
    }
    if (category)
      category->add_child(node);
    else
      unfiled.push_back(node);
  }
  group_nodes_.clear();
  // Nothing refers to a group that is neither filed nor a member of a filed one.
  for (Grp_Tree_Node* node : unfiled) delete node;
}

void Ifc_Project::resolve_layer_items(Ifc_Tree* tree) {
  if (!layers_node_ || !tree) return;
  Ifc_Item_Product_Map map;
  for_each_below(layers_node_, [&map](Grp_Tree_Node* n) {
    if (n->object()) map.emplace(n->object(), nullptr);
  });
  for (Smp_Node* n = tree->first_root(); n; n = n->next_in_tree()) {
    Ifc_Product* product = static_cast<Ifc_Tree_Node*>(n)->get_product();
    if (product && product->representation())
      product->representation()->assign_product(product, map);
  }
  for_each_below(layers_node_, [&map](Grp_Tree_Node* n) {
    if (!n->object()) return;
    auto found = map.find(n->object());
    if (found != map.end() && found->second) n->set_object(found->second);
  });
}

void Ifc_Project::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Grp_Tree_Node* node : {layers_node_, groups_node_, systems_node_, zones_node_})
    if (node) node->resolve_references(target, source);
}
