#pragma once
// The bundled house with products that no spatial relation places, as exporters leave them: a
// wall 4 m x 0.2 m x 2.5 m (2 m3) 20 m north of the house, and an assembly of two posts
// 0.1 m x 0.1 m x 2 m (0.02 m3 each) 25 m north, aggregated but neither contained nor aggregated
// below the project. Lengths in mm; #5 is the house's owner history, #14 the origin placement,
// #16 the body context, #76 the up direction.
#include <string>

#include "step_edits.h"

namespace unplaced_house {

inline constexpr const char* wall_name = "Unplaced wall";
inline constexpr const char* assembly_name = "Unplaced frame";
inline constexpr const char* post_names[2] = {"Unplaced post A", "Unplaced post B"};
inline constexpr double wall_volume = 2.0;
inline constexpr double post_volume = 0.02;

inline constexpr const char* records = R"(#2000=IFCCARTESIANPOINT((0.,20000.,0.));
#2001=IFCAXIS2PLACEMENT3D(#2000,$,$);
#2002=IFCLOCALPLACEMENT($,#2001);
#2003=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,4000.,200.);
#2004=IFCEXTRUDEDAREASOLID(#2003,#14,#76,2500.);
#2005=IFCSHAPEREPRESENTATION(#16,'Body','SweptSolid',(#2004));
#2006=IFCPRODUCTDEFINITIONSHAPE($,$,(#2005));
#2007=IFCWALL('2UnplacedWall000000001',#5,'Unplaced wall',$,$,#2002,#2006,$,.SOLIDWALL.);
#2010=IFCELEMENTASSEMBLY('2UnplacedFrame00000001',#5,'Unplaced frame',$,$,#2002,$,$,.NOTDEFINED.,.NOTDEFINED.);
#2011=IFCCARTESIANPOINT((0.,25000.,0.));
#2012=IFCAXIS2PLACEMENT3D(#2011,$,$);
#2013=IFCLOCALPLACEMENT($,#2012);
#2014=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,100.,100.);
#2015=IFCEXTRUDEDAREASOLID(#2014,#14,#76,2000.);
#2016=IFCSHAPEREPRESENTATION(#16,'Body','SweptSolid',(#2015));
#2017=IFCPRODUCTDEFINITIONSHAPE($,$,(#2016));
#2018=IFCMEMBER('2UnplacedMember0000001',#5,'Unplaced post A',$,$,#2013,#2017,$,.POST.);
#2019=IFCCARTESIANPOINT((1000.,25000.,0.));
#2020=IFCAXIS2PLACEMENT3D(#2019,$,$);
#2021=IFCLOCALPLACEMENT($,#2020);
#2022=IFCMEMBER('2UnplacedMember0000002',#5,'Unplaced post B',$,$,#2021,#2017,$,.POST.);
#2023=IFCRELAGGREGATES('2UnplacedFrameParts001',#5,$,$,#2010,(#2018,#2022));
)";

// The text of the house (house-ifc4.ifc in `samples_dir`) with the records above; the wall
// named `wall` instead. Empty when the sample cannot be read.
inline std::string text(const std::string& samples_dir, const std::string& wall = wall_name) {
  std::string house = step_edits::read_step_text(samples_dir + "/house-ifc4.ifc");
  const size_t data_end = house.rfind("ENDSEC;");
  if (house.empty() || data_end == std::string::npos) return {};
  std::string added = records;
  const std::string from = std::string("'") + wall_name + "'";
  added.replace(added.find(from), from.size(), "'" + wall + "'");
  house.insert(data_end, added);
  return house;
}

}  // namespace unplaced_house
