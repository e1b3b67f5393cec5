// Surface styles, colours, styled items, presentation layers and classifications.
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_materials.h"
#include "ifc/ifc_schema.h"
#include "ifc/step_access.h"

namespace {

void move_style_if(Ifc_Node* object, Ifc_Tree* target, Ifc_Tree* source) {
  if (object) object->move_to_model(target, source);
}

// keep_null decides what a reference without an object does: kept, it holds its place in the list
// as a null that readers must expect; dropped, the list can be read without checks.
void read_objects_by_id(const Step_Entity* record, int i, Dptr_vct<Ifc_Node*>& out,
                        bool keep_null) {
  const uint32_t n = step_param_list_size(record, i);
  for (uint32_t j = 0; j < n; ++j) {
    Ifc_Node* object = ifc_object_of_id(step_param_list_ref(record, i, int(j)));
    if (object || keep_null) out.add(object);
  }
}

// Attributes that IFC4 added at the end of a record are read only from records that have them.
constexpr uint32_t ifc4_parameter_count = 5;

}  // namespace

uint8_t ifc_ratio_byte(double value) {
  // Out-of-range ratios would wrap around in a byte; NaN reads as 0.
  if (!(value > 0.0)) return 0;
  if (value >= 1.0) return 255;
  // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127, and only a ratio of 1 or
  // more reaches 255.
  return static_cast<uint8_t>(value * 255.0);
}

// The result is either 255 or between 26 and 128. Transparency 0 stays opaque; 50 leaves 205,
// which is lowered to 128; 250 leaves 5, which is raised to 26 so that the surface never vanishes.
// A style that is not a rendering is opaque whatever transparency is passed.
uint8_t ifc_style_alpha(bool is_rendering, uint8_t transparency) {
  int alpha = is_rendering ? 255 - transparency : 255;
  if (alpha < 26) alpha = 26;
  if (alpha < 255 && alpha > 128) alpha = 128;
  return static_cast<uint8_t>(alpha);
}

Ifc_Colour_Rgb::Ifc_Colour_Rgb(const Step_Entity* record)
    : Ifc_Colour_Specification(record),
      red(ifc_ratio_byte(step_param_real(record, 1))),
      green(ifc_ratio_byte(step_param_real(record, 2))),
      blue(ifc_ratio_byte(step_param_real(record, 3))) {}

Ifc_Surface_Style_Shading::Ifc_Surface_Style_Shading(const Step_Entity* record)
    : Ifc_Surface_Style_Element_Select(record),
      surface_colour_(dynamic_cast<Ifc_Colour_Rgb*>(ifc_attribute_object(record, 0))) {}

void Ifc_Surface_Style_Shading::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_style_if(surface_colour_, target, source);
}

Ifc_Surface_Style_Rendering::Ifc_Surface_Style_Rendering(const Step_Entity* record)
    : Ifc_Surface_Style_Shading(record), transparency(ifc_ratio_byte(step_param_real(record, 1))) {}

Ifc_Surface_Style::Ifc_Surface_Style(const Step_Entity* record) : Ifc_Presentation_Style(record) {
  // Nulls are kept here; the cast in get_colour turns them into null shadings and passes over
  // them.
  read_objects_by_id(record, 2, styles_, true);
}

// Takes the first shading that has a colour. The argument is written only when the result is true,
// so a caller may preset a default.
bool Ifc_Surface_Style::get_colour(Rgba& colour) const {
  for (Ifc_Node* element : styles_) {
    auto* shading = dynamic_cast<Ifc_Surface_Style_Shading*>(element);
    // A shading without a colour gives nothing to show; the next shading may.
    if (!shading || !shading->surface_colour()) continue;
    const Ifc_Colour_Rgb* rgb = shading->surface_colour();
    // Only a rendering carries a transparency, so a plain shading comes out with alpha 255.
    const auto* rendering = dynamic_cast<const Ifc_Surface_Style_Rendering*>(shading);
    colour.r = rgb->red;
    colour.g = rgb->green;
    colour.b = rgb->blue;
    colour.a = ifc_style_alpha(rendering != nullptr, rendering ? rendering->transparency : 0);
    return true;
  }
  return false;
}

void Ifc_Surface_Style::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(styles_, target, source);
}

Ifc_Presentation_Style_Assignment::Ifc_Presentation_Style_Assignment(const Step_Entity* record)
    : Ifc_Node(record) {
  // Nulls are dropped because Ifc_Styled_Item::get_colour calls each entry without checking it.
  read_objects_by_id(record, 0, styles_, false);
}

void Ifc_Presentation_Style_Assignment::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(styles_, target, source);
}

namespace {

// The style a styled item takes its colour from: the first of its list. IFC 4.3 lists
// presentation styles only (no assignments), a curve or text style as readily as a surface
// style: there the first surface style of the list, else the first style.
Ifc_Node* styled_item_style(const Step_Entity* record) {
  // Types are compared on the records, so a curve or text style passed over on the way to the
  // surface style does not have its object made here. A list without a surface style falls through
  // to the first entry below.
  if (ifc_context().schema >= 3) {
    const uint32_t n = step_param_list_size(record, 1);
    for (uint32_t j = 0; j < n; ++j) {
      const Step_Entity* style = step_param_list_entity(record, 1, int(j));
      if (style != nullptr && style->type_id == ifc_type::IfcSurfaceStyle)
        return ifc_get_or_create(style);
    }
  }
  return ifc_object_of_id(step_param_list_ref(record, 1, 0));
}

}  // namespace

Ifc_Styled_Item::Ifc_Styled_Item(const Step_Entity* record)
    : Ifc_Representation_Item(record),
      item_(ifc_attribute_object(record, 0)),
      style_(styled_item_style(record)) {}

// The style is either a surface style, asked directly, or an assignment, whose surface styles are
// asked in order until one gives a colour. Any other style, such as a curve style, gives none.
bool Ifc_Styled_Item::get_colour(Rgba& colour) const {
  if (!style_) return false;
  // IFC4 lets a styled item name its surface style directly.
  if (const auto* surface = dynamic_cast<const Ifc_Surface_Style*>(style_))
    return surface->get_colour(colour);
  const auto* assignment = dynamic_cast<const Ifc_Presentation_Style_Assignment*>(style_);
  if (!assignment) return false;
  for (Ifc_Node* entry : assignment->styles()) {
    if (entry->type_id() != ifc_type::IfcSurfaceStyle) continue;
    const auto* surface = dynamic_cast<const Ifc_Surface_Style*>(entry);
    // A surface style without a coloured shading returns false and does not end the search; the
    // next entry may still have a colour.
    if (surface && surface->get_colour(colour)) return true;
  }
  return false;
}

void Ifc_Styled_Item::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_style_if(item_, target, source);
  move_style_if(style_, target, source);
}

Ifc_Presentation_Layer_Assignment::Ifc_Presentation_Layer_Assignment(const Step_Entity* record)
    : Ifc_Node(record), name_(ifc_read_text(record, 0)), description_(ifc_read_text(record, 1)) {
  const uint32_t n = step_param_list_size(record, 2);
  assigned_items_.reserve(n);
  // Only the ids of the items are kept and no objects are made for them, so a user of the list
  // must look each id up.
  for (uint32_t j = 0; j < n; ++j) assigned_items_.add(step_param_list_ref(record, 2, int(j)));
}

Ifc_Classification::Ifc_Classification(const Step_Entity* record)
    : Ifc_Node(record),
      source(ifc_read_text(record, 0)),
      edition(ifc_read_text(record, 1)),
      edition_date(ifc_read_text(record, 2)),
      name(ifc_read_text(record, 3)) {
  if (step_param_count(record) >= ifc4_parameter_count) {
    description = ifc_read_text(record, 4);
    location = ifc_read_text(record, 5);
  }
}

Ifc_External_Reference::Ifc_External_Reference(const Step_Entity* record)
    : Ifc_Node(record),
      location(ifc_read_text(record, 0)),
      item_reference(ifc_read_text(record, 1)),
      name(ifc_read_text(record, 2)) {}

Ifc_Classification_Reference::Ifc_Classification_Reference(const Step_Entity* record)
    : Ifc_External_Reference(record) {
  // The reference points either to the classification itself or to a broader reference above it,
  // so at most one of the two members is set here. Following parent upwards leads to the reference
  // that holds the classification, where the chain has one.
  Ifc_Node* referenced = ifc_attribute_object(record, 3);
  if (referenced && referenced->type_id() == ifc_type::IfcClassification)
    classification = dynamic_cast<Ifc_Classification*>(referenced);
  else
    parent = dynamic_cast<Ifc_Classification_Reference*>(referenced);
  // The description is the fifth attribute, so a record with only four is left without one.
  if (step_param_count(record) >= ifc4_parameter_count) description = ifc_read_text(record, 4);
}

void Ifc_Classification_Reference::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  // At least one of the two is null after construction; move_style_if passes over it.
  move_style_if(classification, target, source);
  move_style_if(parent, target, source);
}
