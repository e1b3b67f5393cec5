#pragma once
// IFC 4.3 models written at test time: facilities with their parts and products, and alignments
// with their layouts, segments and referents, related to the spatial structure in each of the
// ways a file may relate them. Lengths in metres.
//
// Project "Infra" aggregates site "Site" and alignment "A1" (which the site also references);
// the site aggregates bridge "B1" and road "R1"; the project aggregates railway "W1".
// - B1 aggregates the parts "Deck" (girder "G1", slab "S1") and "Pier" (column "C1", bearing
//   "Bearing").
// - R1 aggregates road part "Carriageway" (slab "Pavement", course "Base", pavement "Surface",
//   kerb "Kerb"); alignment "A2" is referenced in R1.
// - W1 aggregates railway part "Track" (member "Sleeper", rail "Rail", track element "Frog",
//   signal "Signal").
// - A1 nests its horizontal layout "H1" (segments "H1 line", "H1 arc"), vertical layout "V1"
//   (segment "V1 grade") and cant layout "C1L" (segment "C1 cant"), then the referents
//   "Start" and "Km 0+100"; it aggregates the child alignment "A1.1".
// - Alignment "A3" is related to nothing: it is listed as not in the spatial structure.
#include <string>

namespace facility_fixtures {

inline constexpr const char* header = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('ViewDefinition [Alignment-basedView]'),'2;1');
FILE_NAME('infra.ifc','2026-01-01T00:00:00',(''),(''),'test','test','');
FILE_SCHEMA(('IFC4X3_ADD2'));
ENDSEC;
DATA;
)";

inline constexpr const char* structure = R"(#1=IFCPROJECT('0Infra0000000000000001',$,'Infra',$,$,$,$,(#10),#4);
#2=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);
#3=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);
#4=IFCUNITASSIGNMENT((#2,#3));
#5=IFCCARTESIANPOINT((0.,0.,0.));
#6=IFCDIRECTION((0.,0.,1.));
#7=IFCDIRECTION((1.,0.,0.));
#8=IFCAXIS2PLACEMENT3D(#5,#6,#7);
#9=IFCLOCALPLACEMENT($,#8);
#10=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#8,$);
#11=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Model',*,*,*,*,#10,$,.MODEL_VIEW.,$);
#12=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Axis','Model',*,*,*,*,#10,$,.MODEL_VIEW.,$);
#20=IFCSITE('0Site00000000000000001',$,'Site',$,$,#9,$,$,.ELEMENT.,$,$,$,$,$);
#21=IFCBRIDGE('0Bridge000000000000001',$,'B1',$,$,#9,$,'Bridge one',.ELEMENT.,.GIRDER.);
#22=IFCBRIDGEPART('0BridgeDeck00000000001',$,'Deck',$,$,#9,$,$,.PARTIAL.,.LONGITUDINAL.,.DECK.);
#23=IFCBRIDGEPART('0BridgePier00000000001',$,'Pier',$,$,#9,$,$,.PARTIAL.,.VERTICAL.,.PIER.);
#24=IFCROAD('0Road00000000000000001',$,'R1',$,$,#9,$,$,.ELEMENT.,.NOTDEFINED.);
#25=IFCROADPART('0RoadPart0000000000001',$,'Carriageway',$,$,#9,$,$,.PARTIAL.,.LONGITUDINAL.,.CARRIAGEWAY.);
#26=IFCRAILWAY('0Railway00000000000001',$,'W1',$,$,#9,$,$,.ELEMENT.,.NOTDEFINED.);
#27=IFCRAILWAYPART('0RailwayPart0000000001',$,'Track',$,$,#9,$,$,.PARTIAL.,.LONGITUDINAL.,.TRACK.);
#30=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,1.,0.5);
#31=IFCEXTRUDEDAREASOLID(#30,#8,#6,10.);
#32=IFCSHAPEREPRESENTATION(#11,'Body','SweptSolid',(#31));
#33=IFCPRODUCTDEFINITIONSHAPE($,$,(#32));
#34=IFCCARTESIANPOINT((0.,0.,-6.));
#35=IFCAXIS2PLACEMENT3D(#34,#6,#7);
#36=IFCLOCALPLACEMENT(#9,#35);
#40=IFCBEAM('0Girder000000000000001',$,'G1',$,$,#9,#33,$,.GIRDER_SEGMENT.);
#41=IFCSLAB('0DeckSlab0000000000001',$,'S1',$,$,#9,#33,$,.FLOOR.);
#42=IFCCOLUMN('0PierColumn00000000001',$,'C1',$,$,#36,#33,$,.PIERSTEM.);
#43=IFCSLAB('0Pavement000000000001',$,'Pavement',$,$,#9,#33,$,.PAVING.);
#44=IFCMEMBER('0Sleeper0000000000001',$,'Sleeper',$,$,#9,#33,$,.NOTDEFINED.);
#45=IFCBEARING('0Bearing00000000000001',$,'Bearing',$,$,#36,#33,$,.POT.);
#46=IFCCOURSE('0Course000000000000001',$,'Base',$,$,#9,#33,$,.PAVEMENT.);
#47=IFCPAVEMENT('0Surface00000000000001',$,'Surface',$,$,#9,#33,$,.FLEXIBLE.);
#48=IFCKERB('0Kerb00000000000000001',$,'Kerb',$,$,#9,#33,$,.NOTDEFINED.);
#49=IFCRAIL('0Rail00000000000000001',$,'Rail',$,$,#9,#33,$,.RAIL.);
#60=IFCTRACKELEMENT('0Turnout00000000000001',$,'Frog',$,$,#9,#33,$,.FROG.);
#61=IFCSIGNAL('0Signal000000000000001',$,'Signal',$,$,#9,#33,$,.VISUAL.);
#50=IFCRELAGGREGATES('0Agg000000000000000001',$,$,$,#1,(#20));
#51=IFCRELAGGREGATES('0Agg000000000000000002',$,$,$,#20,(#21,#24));
#52=IFCRELAGGREGATES('0Agg000000000000000003',$,$,$,#21,(#22,#23));
#53=IFCRELAGGREGATES('0Agg000000000000000004',$,$,$,#24,(#25));
#54=IFCRELAGGREGATES('0Agg000000000000000005',$,$,$,#1,(#26));
#55=IFCRELAGGREGATES('0Agg000000000000000006',$,$,$,#26,(#27));
#56=IFCRELCONTAINEDINSPATIALSTRUCTURE('0Cont00000000000000001',$,$,$,(#40,#41),#22);
#57=IFCRELCONTAINEDINSPATIALSTRUCTURE('0Cont00000000000000002',$,$,$,(#42,#45),#23);
#58=IFCRELCONTAINEDINSPATIALSTRUCTURE('0Cont00000000000000003',$,$,$,(#43,#46,#47,#48),#25);
#59=IFCRELCONTAINEDINSPATIALSTRUCTURE('0Cont00000000000000004',$,$,$,(#44,#49,#60,#61),#27);
)";

inline constexpr const char* alignments = R"(#100=IFCALIGNMENT('0Align00000000000000A1',$,'A1',$,$,#9,#160,.NOTDEFINED.);
#101=IFCALIGNMENTHORIZONTAL('0AlignH00000000000000H',$,'H1',$,$,$,$);
#102=IFCALIGNMENTVERTICAL('0AlignV00000000000000V',$,'V1',$,$,$,$);
#103=IFCALIGNMENTCANT('0AlignC00000000000000C',$,'C1L',$,$,$,$,1.5);
#110=IFCCARTESIANPOINT((100.,200.));
#111=IFCALIGNMENTHORIZONTALSEGMENT('P0','P1',#110,0.5,0.,0.,120.,$,.LINE.);
#112=IFCALIGNMENTSEGMENT('0AlignSeg0000000000H1',$,'H1 line',$,$,$,$,#111);
#113=IFCALIGNMENTHORIZONTALSEGMENT($,$,#110,0.5,300.,300.,40.,$,.CIRCULARARC.);
#114=IFCALIGNMENTSEGMENT('0AlignSeg0000000000H2',$,'H1 arc',$,$,$,$,#113);
#115=IFCALIGNMENTVERTICALSEGMENT($,$,0.,160.,12.5,0.02,-0.01,900.,.PARABOLICARC.);
#116=IFCALIGNMENTSEGMENT('0AlignSeg0000000000V1',$,'V1 grade',$,$,$,$,#115);
#117=IFCALIGNMENTCANTSEGMENT($,$,0.,160.,0.,0.075,0.,0.,.LINEARTRANSITION.);
#118=IFCALIGNMENTSEGMENT('0AlignSeg0000000000C1',$,'C1 cant',$,$,$,$,#117);
#120=IFCREFERENT('0Referent000000000001',$,'Start',$,$,#9,$,.STATION.);
#121=IFCREFERENT('0Referent000000000002',$,'Km 0+100',$,$,#9,$,.STATION.);
#122=IFCALIGNMENT('0Align0000000000000A11',$,'A1.1',$,$,#9,$,.NOTDEFINED.);
#123=IFCALIGNMENT('0Align00000000000000A2',$,'A2',$,$,#9,$,.NOTDEFINED.);
#124=IFCALIGNMENT('0Align00000000000000A3',$,'A3',$,$,#9,#160,.NOTDEFINED.);
#130=IFCRELNESTS('0Nest00000000000000001',$,$,$,#100,(#101,#102,#103));
#131=IFCRELNESTS('0Nest00000000000000002',$,$,$,#101,(#112,#114));
#132=IFCRELNESTS('0Nest00000000000000003',$,$,$,#102,(#116));
#133=IFCRELNESTS('0Nest00000000000000004',$,$,$,#103,(#118));
#134=IFCRELNESTS('0Nest00000000000000005',$,$,$,#100,(#120,#121));
#135=IFCRELAGGREGATES('0Agg000000000000000010',$,$,$,#1,(#100));
#136=IFCRELREFERENCEDINSPATIALSTRUCTURE('0Ref000000000000000001',$,$,$,(#100),#20);
#137=IFCRELAGGREGATES('0Agg000000000000000011',$,$,$,#100,(#122));
#138=IFCRELREFERENCEDINSPATIALSTRUCTURE('0Ref000000000000000002',$,$,$,(#123),#24);
#150=IFCCARTESIANPOINT((0.,0.));
#151=IFCCARTESIANPOINT((160.,0.));
#152=IFCPOLYLINE((#150,#151));
#153=IFCSHAPEREPRESENTATION(#12,'Axis','Curve2D',(#152));
#160=IFCPRODUCTDEFINITIONSHAPE($,$,(#153));
)";

inline constexpr const char* footer = "ENDSEC;\nEND-ISO-10303-21;\n";

// The whole model.
inline std::string infra_model() {
  return std::string(header) + structure + alignments + footer;
}

}  // namespace facility_fixtures
