#pragma once
// Alignments and what they nest: the horizontal, vertical and cant layouts, their segments with
// the design parameters the segments were laid out by, and the referents (stations) along them.
#include <cstdint>
#include <vector>

#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"

// IfcAlignment: PredefinedType (7).
class Ifc_Alignment : public Ifc_Product {
 public:
  Ifc_Alignment() = default;
  explicit Ifc_Alignment(const Step_Entity* record);

  int32_t predefined_type = -1;
};

// IfcReferent: PredefinedType (7).
class Ifc_Referent : public Ifc_Product {
 public:
  Ifc_Referent() = default;
  explicit Ifc_Referent(const Step_Entity* record);

  int32_t predefined_type = -1;
};

// IfcAlignmentHorizontal, IfcAlignmentVertical and IfcAlignmentCant (RailHeadDistance, 7).
class Ifc_Alignment_Layout : public Ifc_Product {
 public:
  Ifc_Alignment_Layout() = default;
  explicit Ifc_Alignment_Layout(const Step_Entity* record);

  Opt_Double rail_head_distance;
};

// One design parameter of a segment, as its row shows it.
struct Ifc_Segment_Parameter {
  enum Kind : uint8_t { text, length, number, enumeration };
  const char16_t* name = nullptr;  // the attribute's name (a static text)
  Kind kind = text;
  double value = 0.0;               // length, number
  const char16_t* label = nullptr;  // text (pooled)
  int32_t index = -1;               // enumeration
};

// IfcAlignmentSegment: the attributes of its DesignParameters (7), an
// IfcAlignmentHorizontalSegment, IfcAlignmentVerticalSegment or IfcAlignmentCantSegment, read
// when the segment is made (the records are gone by the time rows are made). Absent optional
// attributes give no parameter.
class Ifc_Alignment_Segment : public Ifc_Product {
 public:
  Ifc_Alignment_Segment() = default;
  explicit Ifc_Alignment_Segment(const Step_Entity* record);

  // The type id of the design parameters' record; 0 without one.
  int32_t parameters_type() const { return parameters_type_; }
  const std::vector<Ifc_Segment_Parameter>& parameters() const { return parameters_; }

 private:
  int32_t parameters_type_ = 0;
  std::vector<Ifc_Segment_Parameter> parameters_;
};
