#pragma once
// Materials, styles, presentation layers and classifications.
#include <cstdint>

#include "ifc/ifc_display_records.h"
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree_node.h"

// ---- Materials. Every material class has a fixed definition kind.

class Ifc_Material_Definition : public Ifc_Node {
 public:
  enum Kind : int32_t {
    kind_material = 0,
    kind_layer = 1,
    kind_list = 2,
    kind_layer_set = 3,
    kind_layer_set_usage = 4,
    kind_layer_with_offsets = 5,
    kind_profile = 6,
    kind_profile_set = 7,
    kind_profile_set_usage = 8,
  };
  Ifc_Material_Definition() = default;
  explicit Ifc_Material_Definition(const Step_Entity* record) : Ifc_Node(record) {}
  int32_t kind() const { return kind_; }

 protected:
  Ifc_Material_Definition(const Step_Entity* record, int32_t kind)
      : Ifc_Node(record), kind_(kind) {}
  void set_kind(int32_t kind) { kind_ = kind; }

 private:
  int32_t kind_ = kind_material;
};

class Ifc_Material : public Ifc_Material_Definition {
 public:
  Ifc_Material() = default;
  // Name (0); Description (1) and Category (2) only from records of two or more parameters.
  explicit Ifc_Material(const Step_Entity* record);
  // Deletes its own node (with its property groups), then frees its classification list.
  ~Ifc_Material() override;
  const char16_t* get_name() const override { return name_; }
  // "Description(Category)" when Category is not empty, else Description (a pooled text).
  const char16_t* get_description() const override { return formatted_description_; }
  void get_value_text(std::u16string& out) const override;
  Ifc_Tree_Node* get_tree_node() const override { return own_node_; }
  Dptr_vct<Ifc_Node*>* get_classifications() override { return &classifications_; }

  const char16_t* name() const { return name_; }
  const char16_t* description() const { return description_; }
  const char16_t* category() const { return category_; }
  Ifc_Tree_Node*& own_node() { return own_node_; }

  // (192, 192, 192, 255) until a style gives the material its colour.
  Rgba colour;
  uint8_t has_colour = 0;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  const char16_t* name_ = nullptr;
  const char16_t* description_ = nullptr;
  const char16_t* category_ = nullptr;
  const char16_t* formatted_description_ = nullptr;
  Dptr_vct<Ifc_Node*> classifications_{1};
  Ifc_Tree_Node* own_node_ = nullptr;
};

class Ifc_Material_Layer : public Ifc_Material_Definition {
 public:
  Ifc_Material_Layer() = default;
  // Material (0), LayerThickness (1), IsVentilated (2, set when present).
  explicit Ifc_Material_Layer(const Step_Entity* record);
  // The name of its material; null without one.
  const char16_t* get_name() const override { return material_name_; }
  void get_value_text(std::u16string& out) const override;
  // LayerThickness in metres.
  double get_depth() const override;

  Ifc_Material* material() const { return material_; }
  double thickness() const { return thickness_; }
  uint8_t is_ventilated_set() const { return is_ventilated_set_; }
  uint8_t is_ventilated() const { return is_ventilated_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Material* material_ = nullptr;
  const char16_t* material_name_ = nullptr;
  double thickness_ = 0.0;
  uint8_t is_ventilated_set_ = 0;
  uint8_t is_ventilated_ = 0;
};

class Ifc_Material_Layer_With_Offsets : public Ifc_Material_Layer {
 public:
  Ifc_Material_Layer_With_Offsets() = default;
  // OffsetDirection (7), OffsetValues (8, the first two elements).
  explicit Ifc_Material_Layer_With_Offsets(const Step_Entity* record);

  int32_t offset_direction = -1;
  double offset_values[2] = {0.0, 0.0};
};

class Ifc_Material_List : public Ifc_Material_Definition {
 public:
  Ifc_Material_List() = default;
  // Materials (0) by id, null entries kept.
  explicit Ifc_Material_List(const Step_Entity* record);
  // The names of its materials joined by "; ".
  void get_value_text(std::u16string& out) const override;
  const Dptr_vct<Ifc_Node*>& materials() const { return materials_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> materials_{1};
};

class Ifc_Material_Layer_Set : public Ifc_Material_Definition {
 public:
  Ifc_Material_Layer_Set() = default;
  // MaterialLayers (0) by id, null entries kept; LayerSetName (1).
  explicit Ifc_Material_Layer_Set(const Step_Entity* record);
  const Dptr_vct<Ifc_Node*>& layers() const { return layers_; }
  const char16_t* layer_set_name() const { return layer_set_name_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> layers_{1};
  const char16_t* layer_set_name_ = nullptr;
};

class Ifc_Material_Layer_Set_Usage : public Ifc_Material_Definition {
 public:
  Ifc_Material_Layer_Set_Usage() = default;
  // ForLayerSet (0).
  explicit Ifc_Material_Layer_Set_Usage(const Step_Entity* record);
  Ifc_Material_Layer_Set* layer_set() const { return layer_set_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Material_Layer_Set* layer_set_ = nullptr;
};

class Ifc_Material_Profile : public Ifc_Material_Definition {
 public:
  Ifc_Material_Profile() = default;
  // Name (0), Description (1), Material (2), Profile (3), Priority (4), Category (5).
  explicit Ifc_Material_Profile(const Step_Entity* record);

  const char16_t* name = nullptr;
  const char16_t* description = nullptr;
  const char16_t* category = nullptr;
  Ifc_Node* material = nullptr;
  Ifc_Node* profile = nullptr;
  int32_t priority = 0;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
};

class Ifc_Material_Profile_Set : public Ifc_Material_Definition {
 public:
  Ifc_Material_Profile_Set() = default;
  // Name (0), Description (1), MaterialProfiles (2, null entries kept), CompositeProfile (3).
  explicit Ifc_Material_Profile_Set(const Step_Entity* record);

  const char16_t* name = nullptr;
  const char16_t* description = nullptr;
  Dptr_vct<Ifc_Node*> profiles{1};
  Ifc_Node* composite_profile = nullptr;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
};

class Ifc_Material_Profile_Set_Usage : public Ifc_Material_Definition {
 public:
  Ifc_Material_Profile_Set_Usage() = default;
  // ForProfileSet (0), CardinalPoint (1), ReferenceExtent (2).
  explicit Ifc_Material_Profile_Set_Usage(const Step_Entity* record);

  Ifc_Material_Profile_Set* profile_set = nullptr;
  int32_t cardinal_point = 0;
  double reference_extent = 0.0;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
};

class Ifc_Material_Definition_Representation : public Ifc_Product_Representation {
 public:
  Ifc_Material_Definition_Representation() = default;
  // RepresentedMaterial (3).
  explicit Ifc_Material_Definition_Representation(const Step_Entity* record);
  Ifc_Node* represented_material() const { return represented_material_; }

 private:
  Ifc_Node* represented_material_ = nullptr;
};

// ---- Styles and colours.

// A ratio 0..1 as a byte: the integer part of value x 255; values outside 0..1 are clamped.
uint8_t ifc_ratio_byte(double value);
// Alpha of a surface style: 255 - transparency (255 for a plain shading), at least 26, and at
// most 128 unless opaque.
uint8_t ifc_style_alpha(bool is_rendering, uint8_t transparency);

class Ifc_Colour_Specification : public Ifc_Node {
 public:
  Ifc_Colour_Specification() = default;
  explicit Ifc_Colour_Specification(const Step_Entity* record) : Ifc_Node(record) {}
};

class Ifc_Colour_Rgb : public Ifc_Colour_Specification {
 public:
  Ifc_Colour_Rgb() = default;
  // Red (1), Green (2), Blue (3) as bytes.
  explicit Ifc_Colour_Rgb(const Step_Entity* record);

  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

class Ifc_Surface_Style_Element_Select : public Ifc_Node {
 public:
  Ifc_Surface_Style_Element_Select() = default;
  explicit Ifc_Surface_Style_Element_Select(const Step_Entity* record) : Ifc_Node(record) {}
};

class Ifc_Surface_Style_Shading : public Ifc_Surface_Style_Element_Select {
 public:
  Ifc_Surface_Style_Shading() = default;
  // SurfaceColour (0).
  explicit Ifc_Surface_Style_Shading(const Step_Entity* record);
  Ifc_Colour_Rgb* surface_colour() const { return surface_colour_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Colour_Rgb* surface_colour_ = nullptr;
};

class Ifc_Surface_Style_Rendering : public Ifc_Surface_Style_Shading {
 public:
  Ifc_Surface_Style_Rendering() = default;
  // Transparency (1) as a byte.
  explicit Ifc_Surface_Style_Rendering(const Step_Entity* record);

  uint8_t transparency = 0;
};

class Ifc_Presentation_Style : public Ifc_Node {
 public:
  Ifc_Presentation_Style() = default;
  explicit Ifc_Presentation_Style(const Step_Entity* record) : Ifc_Node(record) {}
};

class Ifc_Surface_Style : public Ifc_Presentation_Style {
 public:
  Ifc_Surface_Style() = default;
  // Styles (2) by id, null entries kept.
  explicit Ifc_Surface_Style(const Step_Entity* record);
  // The colour of its first shading element; false when it has none.
  bool get_colour(Rgba& colour) const;
  const Dptr_vct<Ifc_Node*>& styles() const { return styles_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> styles_{1};
};

class Ifc_Presentation_Style_Assignment : public Ifc_Node {
 public:
  Ifc_Presentation_Style_Assignment() = default;
  // Styles (0) by id, null entries skipped.
  explicit Ifc_Presentation_Style_Assignment(const Step_Entity* record);
  const Dptr_vct<Ifc_Node*>& styles() const { return styles_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> styles_{1};
};

class Ifc_Styled_Item : public Ifc_Representation_Item {
 public:
  Ifc_Styled_Item() = default;
  // Item (0) and the first element of Styles (1); in IFC 4.3 the first surface style of Styles
  // when it has one.
  explicit Ifc_Styled_Item(const Step_Entity* record);
  // Writes the colour of the style and answers true; leaves `colour` unchanged and answers
  // false when the style yields none. The style may be a presentation style assignment (the
  // colour of its first surface style that has one) or, in IFC4, a surface style itself.
  bool get_colour(Rgba& colour) const;

  Ifc_Node* item() const { return item_; }
  Ifc_Node* style() const { return style_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* item_ = nullptr;
  Ifc_Node* style_ = nullptr;
};

// ---- Presentation layers (also the class of IfcPresentationLayerWithStyle).

class Ifc_Presentation_Layer_Assignment : public Ifc_Node {
 public:
  Ifc_Presentation_Layer_Assignment() = default;
  // Name (0), Description (1), AssignedItems (2) as entity ids.
  explicit Ifc_Presentation_Layer_Assignment(const Step_Entity* record);
  const char16_t* get_name() const override { return name_; }
  const char16_t* get_description() const override { return description_; }
  const Dptr_vct<int32_t>& assigned_items() const { return assigned_items_; }

 private:
  const char16_t* name_ = nullptr;
  const char16_t* description_ = nullptr;
  Dptr_vct<int32_t> assigned_items_{1};
};

// ---- Classifications.

class Ifc_Classification : public Ifc_Node {
 public:
  Ifc_Classification() = default;
  // Source (0), Edition (1), EditionDate (2, a text in IFC4), Name (3); Description (4) and
  // Location (5) only from records of five or more parameters.
  explicit Ifc_Classification(const Step_Entity* record);

  const char16_t* source = nullptr;
  const char16_t* edition = nullptr;
  const char16_t* edition_date = nullptr;
  const char16_t* name = nullptr;
  const char16_t* description = nullptr;
  const char16_t* location = nullptr;
};

class Ifc_External_Reference : public Ifc_Node {
 public:
  Ifc_External_Reference() = default;
  // Location (0), ItemReference or Identification (1), Name (2).
  explicit Ifc_External_Reference(const Step_Entity* record);

  const char16_t* location = nullptr;
  const char16_t* item_reference = nullptr;
  const char16_t* name = nullptr;
};

class Ifc_Classification_Reference : public Ifc_External_Reference {
 public:
  Ifc_Classification_Reference() = default;
  // ReferencedSource (3): the classification, or in IFC4 a parent reference; Description (4)
  // only from records of five or more parameters.
  explicit Ifc_Classification_Reference(const Step_Entity* record);

  Ifc_Classification* classification = nullptr;
  Ifc_Classification_Reference* parent = nullptr;
  const char16_t* description = nullptr;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
};
