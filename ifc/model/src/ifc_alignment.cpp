// Alignments, their layouts, segments and referents.
#include "ifc/ifc_alignment.h"

#include "ifc/ifc_schema_ids.h"
#include "ifc/step_access.h"

namespace {

using Kind = Ifc_Segment_Parameter::Kind;

struct Parameter_Column {
  int attribute;
  const char16_t* name;
  Kind kind;
};

// The attributes after StartTag (0) and EndTag (1), StartPoint (2) of a horizontal segment
// aside.
constexpr Parameter_Column horizontal_columns[] = {
    {3, u"StartDirection", Kind::number},
    {4, u"StartRadiusOfCurvature", Kind::length},
    {5, u"EndRadiusOfCurvature", Kind::length},
    {6, u"SegmentLength", Kind::length},
    {7, u"GravityCenterLineHeight", Kind::length},
    {8, u"PredefinedType", Kind::enumeration},
};
constexpr Parameter_Column vertical_columns[] = {
    {2, u"StartDistAlong", Kind::length},
    {3, u"HorizontalLength", Kind::length},
    {4, u"StartHeight", Kind::length},
    {5, u"StartGradient", Kind::number},
    {6, u"EndGradient", Kind::number},
    {7, u"RadiusOfCurvature", Kind::length},
    {8, u"PredefinedType", Kind::enumeration},
};
constexpr Parameter_Column cant_columns[] = {
    {2, u"StartDistAlong", Kind::length},
    {3, u"HorizontalLength", Kind::length},
    {4, u"StartCantLeft", Kind::length},
    {5, u"EndCantLeft", Kind::length},
    {6, u"StartCantRight", Kind::length},
    {7, u"EndCantRight", Kind::length},
    {8, u"PredefinedType", Kind::enumeration},
};

void add_text(std::vector<Ifc_Segment_Parameter>& out, const Step_Entity* record, int i,
              const char16_t* name) {
  const char16_t* text = step_param_text(record, i);
  if (!text || !*text) return;
  Ifc_Segment_Parameter p;
  p.name = name;
  p.kind = Kind::text;
  p.label = ifc_intern(text);
  out.push_back(p);
}

void add_number(std::vector<Ifc_Segment_Parameter>& out, const char16_t* name, Kind kind,
                double value) {
  Ifc_Segment_Parameter p;
  p.name = name;
  p.kind = kind;
  p.value = value;
  out.push_back(p);
}

template <size_t N>
void add_columns(std::vector<Ifc_Segment_Parameter>& out, const Step_Entity* record,
                 const Parameter_Column (&columns)[N]) {
  for (const Parameter_Column& column : columns) {
    if (column.kind == Kind::enumeration) {
      Ifc_Segment_Parameter p;
      p.name = column.name;
      p.kind = Kind::enumeration;
      p.index = step_param_enum(record, column.attribute);
      if (p.index >= 0) out.push_back(p);
      continue;
    }
    const Opt_Double value = ifc_read_opt_real(record, uint32_t(column.attribute));
    if (value.set) add_number(out, column.name, column.kind, value.value);
  }
}

// The two coordinates of the horizontal segment's StartPoint.
void add_start_point(std::vector<Ifc_Segment_Parameter>& out, const Step_Entity* record) {
  const Step_Entity* point = step_param_entity(record, 2);
  if (!point || step_param_list_size(point, 0) < 2) return;
  add_number(out, u"StartPoint X", Kind::length, step_param_list_real(point, 0, 0));
  add_number(out, u"StartPoint Y", Kind::length, step_param_list_real(point, 0, 1));
}

}  // namespace

Ifc_Alignment::Ifc_Alignment(const Step_Entity* record)
    : Ifc_Product(record), predefined_type(step_param_enum(record, 7)) {}

Ifc_Referent::Ifc_Referent(const Step_Entity* record)
    : Ifc_Product(record), predefined_type(step_param_enum(record, 7)) {}

Ifc_Alignment_Layout::Ifc_Alignment_Layout(const Step_Entity* record)
    : Ifc_Product(record), rail_head_distance(ifc_read_opt_real(record, 7)) {}

Ifc_Alignment_Segment::Ifc_Alignment_Segment(const Step_Entity* record) : Ifc_Product(record) {
  const Step_Entity* design = step_param_entity(record, 7);
  if (!design) return;
  parameters_type_ = design->type_id;
  add_text(parameters_, design, 0, u"StartTag");
  add_text(parameters_, design, 1, u"EndTag");
  switch (design->type_id) {
    case ifc_type::IfcAlignmentHorizontalSegment:
      add_start_point(parameters_, design);
      add_columns(parameters_, design, horizontal_columns);
      break;
    case ifc_type::IfcAlignmentVerticalSegment:
      add_columns(parameters_, design, vertical_columns);
      break;
    case ifc_type::IfcAlignmentCantSegment:
      add_columns(parameters_, design, cant_columns);
      break;
    default:
      break;
  }
}
