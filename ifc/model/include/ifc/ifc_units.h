#pragma once
// Units, unit assignment and the project.
//
// The project turns the unit assignment of its file into four scale factors (length, area,
// volume, mass) with four unit codes, and the plane-angle flag. The codes index ifc_unit_labels.
// A scale of -1.0 marks a unit of a form that is not converted; consumers treat a factor that is
// not positive as 1.0.
#include <cstdint>
#include <map>
#include <memory>

#include "ifc/ifc_node.h"
#include "ifc/step_reader.h"

class Grp_Tree_Node;

class Ifc_Unit : public Ifc_Node {
 public:
  Ifc_Unit() = default;
  explicit Ifc_Unit(const Step_Entity* record) : Ifc_Node(record) {}
  // Label of the unit (null) and its scale (1.0) unless a unit class computes them.
  virtual const char* get_label() const { return nullptr; }
  virtual double get_scale() const { return 1.0; }
};

class Ifc_Named_Unit : public Ifc_Unit {
 public:
  Ifc_Named_Unit() = default;
  // UnitType (attribute 1).
  explicit Ifc_Named_Unit(const Step_Entity* record);
  int32_t unit_type() const { return unit_type_; }

 private:
  int32_t unit_type_ = -1;
};

class Ifc_SI_Unit : public Ifc_Named_Unit {
 public:
  Ifc_SI_Unit() = default;
  // Prefix (attribute 2, -1 when absent) and Name (attribute 3).
  explicit Ifc_SI_Unit(const Step_Entity* record);
  // Units per base SI unit: the prefix factor, squared for SQUARE_METRE and cubed for
  // CUBIC_METRE (a square millimetre is 1e-6 square metres).
  double get_scale() const override;
  // Label of the name and prefix pair; null when the pair has no label.
  const char* get_label() const override;

  int32_t prefix() const { return prefix_; }
  int32_t name() const { return name_; }

 private:
  int32_t prefix_ = -1;
  int32_t name_ = -1;
};

class Ifc_Measure_With_Unit : public Ifc_Node {
 public:
  Ifc_Measure_With_Unit() = default;
  // ValueComponent (attribute 0) and UnitComponent (attribute 1).
  explicit Ifc_Measure_With_Unit(const Step_Entity* record);
  double value() const { return value_; }
  Ifc_Unit* unit() const { return unit_; }

 private:
  double value_ = 0.0;
  Ifc_Unit* unit_ = nullptr;
};

class Ifc_Conversion_Based_Unit : public Ifc_Named_Unit {
 public:
  Ifc_Conversion_Based_Unit() = default;
  // Name (attribute 2) gives the unit code; ConversionFactor (attribute 3).
  explicit Ifc_Conversion_Based_Unit(const Step_Entity* record);
  int32_t code() const { return code_; }
  Ifc_Measure_With_Unit* conversion_factor() const { return factor_; }

 private:
  int32_t code_ = 0;
  Ifc_Measure_With_Unit* factor_ = nullptr;
};

class Ifc_Unit_Assignment : public Ifc_Node {
 public:
  Ifc_Unit_Assignment() = default;
  // Units (attribute 0): one entry per listed id, null where the id has no unit object.
  explicit Ifc_Unit_Assignment(const Step_Entity* record);
  const Dptr_vct<Ifc_Unit*>& units() const { return units_; }

 private:
  Dptr_vct<Ifc_Unit*> units_{1};
};

// Unit code of a conversion-based unit's name (case-insensitive); 0 when the name is unknown.
int32_t ifc_conversion_unit_code(const char16_t* name);

// Unit code of an SI unit of a kind by its prefix (-1: no prefix); 0 when there is no label.
enum class Ifc_Unit_Kind : int { length = 0, area = 1, volume = 2, mass = 3 };
int32_t ifc_si_unit_code(Ifc_Unit_Kind kind, int32_t prefix);

// Label of a unit code; null for codes outside the label table.
const char* ifc_unit_label(int32_t code);

class Ifc_Project : public Ifc_Object {
 public:
  Ifc_Project() = default;
  // Reads LongName, Phase and the unit assignment, makes the four category nodes and derives
  // the scales and codes. Sets the plane-angle flag of the model being built.
  explicit Ifc_Project(const Step_Entity* record);
  // Deletes the category nodes (with their subtrees), the header and unfiled group nodes.
  ~Ifc_Project() override;

  // Copies the project's scales and codes into the current units.
  void make_current_units() const;
  // The group node of a record: the one made earlier, else a new one (null when the record
  // yields no object; nothing is kept then).
  Grp_Tree_Node* group_node(const Step_Entity* record);
  // Files the parentless group nodes under the systems, groups and zones nodes by type; then
  // forgets the map. Parentless nodes of other types are deleted.
  void file_groups();
  // Replaces layer members that are representation items by the products that own them; an
  // item owned by several products ends with the last one in the tree's pre-order.
  void resolve_layer_items(Ifc_Tree* tree);

  const char16_t* long_name() const { return long_name_; }
  const char16_t* phase() const { return phase_; }
  Ifc_Unit_Assignment* units() const { return units_; }
  Grp_Tree_Node* layers_node() const { return layers_node_; }
  Grp_Tree_Node* groups_node() const { return groups_node_; }
  Grp_Tree_Node* systems_node() const { return systems_node_; }
  Grp_Tree_Node* zones_node() const { return zones_node_; }
  Ifc_File_Header* header() const { return header_.get(); }
  // Takes ownership of the header (an earlier one is deleted).
  void set_header(std::unique_ptr<Ifc_File_Header> header);
  const std::map<int, Grp_Tree_Node*>& group_nodes() const { return group_nodes_; }

  double length_scale = 1.0;
  double area_scale = 1.0;
  double volume_scale = 1.0;
  double mass_scale = 1.0;
  int32_t length_code = 0;
  int32_t area_code = 0;
  int32_t volume_code = 0;
  int32_t mass_code = 0;
  Vector3d model_offset;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  void make_category_nodes();
  void apply_units();
  void apply_unit(Ifc_Named_Unit* unit);

  const char16_t* long_name_ = nullptr;
  const char16_t* phase_ = nullptr;
  Ifc_Unit_Assignment* units_ = nullptr;
  Grp_Tree_Node* layers_node_ = nullptr;
  Grp_Tree_Node* groups_node_ = nullptr;
  Grp_Tree_Node* systems_node_ = nullptr;
  Grp_Tree_Node* zones_node_ = nullptr;
  std::unique_ptr<Ifc_File_Header> header_;
  std::map<int, Grp_Tree_Node*> group_nodes_;
};
