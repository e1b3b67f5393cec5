// The one table of the geometric entity classes: type id -> creator, installed in the entity
// factory at start. Every family of geometric classes adds its lines here, one per class.
#include "geometry/boolean_results.h"
#include "geometry/brep.h"
#include "geometry/csg.h"
#include "geometry/curves.h"
#include "geometry/curves_bspline.h"
#include "geometry/curves_alignment.h"
#include "geometry/curves_composite.h"
#include "geometry/curves_trimmed.h"
#include "geometry/geometry_init.h"
#include "geometry/half_spaces.h"
#include "geometry/indexed_poly_curve.h"
#include "geometry/linear_placements.h"
#include "geometry/mapped_items.h"
#include "geometry/placements.h"
#include "geometry/points.h"
#include "geometry/profiles_arbitrary.h"
#include "geometry/profiles_parameterized.h"
#include "geometry/solids.h"
#include "geometry/solids_along.h"
#include "geometry/surfaces.h"
#include "geometry/tessellated.h"
#include "geometry/topology.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"

namespace {

// Each instantiation is an ordinary function with the same signature whatever C is, so its address
// fits the creator field of the table: create<Ifc_Line> is the function that runs new
// Ifc_Line(record). C has to be a complete, non-abstract class derived from Ifc_Node, with a
// constructor that takes the record.
template <class C>
Ifc_Node* create(const Step_Entity* record) {
  // The constructor reads the record's attributes straight away and may ask the factory for
  // further objects. Ifc_Composite_Curve, for example, calls ifc_get_or_create for each entry of
  // its segment list, so one creation can set off others before it returns. The new object is
  // handed back as a raw pointer, and nothing here keeps or deletes it.
  return new C(record);
}

// Types whose attribute lists differ between the schemas: Ifc2x for IFC2X3 files, Ifc4 for IFC4
// and IFC 4.3 (which keeps their IFC4 attributes).
template <class Ifc2x, class Ifc4>
Ifc_Node* create_by_schema(const Step_Entity* record) {
  // The schema is looked up when a record is turned into an object, not when the table is
  // installed. One installation therefore serves files of different schemas, but the context must
  // hold the right schema before the first such record is created. An IfcIShapeProfileDef record
  // becomes Ifc_IShape_Profile_Def_3 when the value is 1 and Ifc_IShape_Profile_Def_4 otherwise.
  if (ifc_context().schema == 1) return new Ifc2x(record);
  // Reached for any schema value other than 1, with no error for an unknown one. A further schema
  // with its own attribute list would need its own test above this line.
  return new Ifc4(record);
}

// One row of the table. The creator is a plain function pointer without state of its own, so
// whatever varies at run time, such as the schema, has to be looked up inside the function.
struct Registry_Entry {
  // Two ids may share a class: IfcFaceBound and IfcFaceOuterBound both give Ifc_Face_Bound, and
  // IfcGeometricSet and IfcGeometricCurveSet both give Ifc_Geometric_Set. Code that must tell such
  // types apart cannot go by the C++ class alone.
  int32_t type_id;
  // May be null, which means the row installs nothing; the aaa_no_ifc_type row uses this.
  Ifc_Entity_Creator create;
};

// The compiler does not check that an id and its class belong together. A wrong pair would build
// the wrong object, and the dynamic_cast in a referring constructor would then give null: a
// trimmed curve whose basis is not built as an Ifc_Curve has no basis, and its sample returns
// false. General types such as IfcCurve, IfcSurface and IfcProfileDef have rows too, so their
// classes must stay instantiable; a pure virtual method added to Ifc_Curve would stop this table
// from compiling. A new row also needs the header of its class included above.
const Registry_Entry registry[] = {
    // points, directions, vectors (items/points.cpp)
    {ifc_type::IfcPoint, create<Ifc_Point>},
    {ifc_type::IfcCartesianPoint, create<Ifc_Cartesian_Point>},
    {ifc_type::IfcDirection, create<Ifc_Direction>},
    {ifc_type::IfcVector, create<Ifc_Vector>},
    // placements (items/placements.cpp)
    {ifc_type::IfcPlacement, create<Ifc_Placement>},
    {ifc_type::IfcAxis1Placement, create<Ifc_Axis1_Placement>},
    {ifc_type::IfcAxis2Placement2D, create<Ifc_Axis2_Placement2D>},
    {ifc_type::IfcAxis2Placement3D, create<Ifc_Axis2_Placement3D>},
    {ifc_type::IfcLocalPlacement, create<Ifc_Local_Placement>},
    // placements along curves (items/linear_placements.cpp)
    {ifc_type::IfcPointByDistanceExpression, create<Ifc_Point_By_Distance_Expression>},
    {ifc_type::IfcAxis2PlacementLinear, create<Ifc_Axis2_Placement_Linear>},
    {ifc_type::IfcLinearPlacement, create<Ifc_Linear_Placement>},
    // surfaces, read only (items/surfaces.cpp)
    {ifc_type::IfcSurface, create<Ifc_Surface>},
    {ifc_type::IfcElementarySurface, create<Ifc_Elementary_Surface>},
    {ifc_type::IfcPlane, create<Ifc_Plane>},
    {ifc_type::IfcBoundedSurface, create<Ifc_Bounded_Surface>},
    {ifc_type::IfcCurveBoundedPlane, create<Ifc_Curve_Bounded_Plane>},
    {ifc_type::IfcSweptSurface, create<Ifc_Swept_Surface>},
    {ifc_type::IfcSurfaceOfLinearExtrusion, create<Ifc_Surface_Of_Linear_Extrusion>},
    {ifc_type::IfcSurfaceOfRevolution, create<Ifc_Surface_Of_Revolution>},
    {ifc_type::IfcCylindricalSurface, create<Ifc_Cylindrical_Surface>},
    {ifc_type::IfcSphericalSurface, create<Ifc_Spherical_Surface>},
    {ifc_type::IfcToroidalSurface, create<Ifc_Toroidal_Surface>},
    {ifc_type::IfcBSplineSurfaceWithKnots, create<Ifc_BSpline_Surface_With_Knots>},
    {ifc_type::IfcRationalBSplineSurfaceWithKnots, create<Ifc_Rational_BSpline_Surface_With_Knots>},
    // profiles (profiles/*.cpp)
    {ifc_type::IfcProfileDef, create<Ifc_Profile_Def>},
    {ifc_type::IfcArbitraryClosedProfileDef, create<Ifc_Arbitrary_Closed_Profile_Def>},
    {ifc_type::IfcArbitraryOpenProfileDef, create<Ifc_Arbitrary_Open_Profile_Def>},
    {ifc_type::IfcOpenCrossProfileDef, create<Ifc_Open_Cross_Profile_Def>},
    {ifc_type::IfcArbitraryProfileDefWithVoids, create<Ifc_Arbitrary_Profile_Def_With_Voids>},
    {ifc_type::IfcCenterLineProfileDef, create<Ifc_Center_Line_Profile_Def>},
    {ifc_type::IfcDerivedProfileDef, create<Ifc_Derived_Profile_Def>},
    {ifc_type::IfcCompositeProfileDef, create<Ifc_Composite_Profile_Def>},
    {ifc_type::IfcParameterizedProfileDef, create<Ifc_Parameterized_Profile_Def>},
    {ifc_type::IfcRectangleProfileDef, create<Ifc_Rectangle_Profile_Def>},
    {ifc_type::IfcRoundedRectangleProfileDef, create<Ifc_Rounded_Rectangle_Profile_Def>},
    {ifc_type::IfcRectangleHollowProfileDef, create<Ifc_Rectangle_Hollow_Profile_Def>},
    {ifc_type::IfcTrapeziumProfileDef, create<Ifc_Trapezium_Profile_Def>},
    {ifc_type::IfcIShapeProfileDef,
     create_by_schema<Ifc_IShape_Profile_Def_3, Ifc_IShape_Profile_Def_4>},
    {ifc_type::IfcAsymmetricIShapeProfileDef,
     create_by_schema<Ifc_Asymmetric_IShape_Profile_Def_3, Ifc_Asymmetric_IShape_Profile_Def_4>},
    {ifc_type::IfcLShapeProfileDef, create<Ifc_LShape_Profile_Def>},
    {ifc_type::IfcUShapeProfileDef, create<Ifc_UShape_Profile_Def>},
    {ifc_type::IfcCShapeProfileDef, create<Ifc_CShape_Profile_Def>},
    {ifc_type::IfcZShapeProfileDef, create<Ifc_ZShape_Profile_Def>},
    {ifc_type::IfcTShapeProfileDef, create<Ifc_TShape_Profile_Def>},
    {ifc_type::IfcCraneRailFShapeProfileDef, create<Ifc_Crane_Rail_FShape_Profile_Def>},
    {ifc_type::IfcCraneRailAShapeProfileDef, create<Ifc_Crane_Rail_AShape_Profile_Def>},
    {ifc_type::IfcCircleProfileDef, create<Ifc_Circle_Profile_Def>},
    {ifc_type::IfcCircleHollowProfileDef, create<Ifc_Circle_Hollow_Profile_Def>},
    {ifc_type::IfcEllipseProfileDef, create<Ifc_Ellipse_Profile_Def>},
    // curves and geometric sets (curves/*.cpp)
    {ifc_type::IfcCurve, create<Ifc_Curve>},
    {ifc_type::IfcBoundedCurve, create<Ifc_Bounded_Curve>},
    {ifc_type::IfcPolyline, create<Ifc_Polyline>},
    {ifc_type::IfcLine, create<Ifc_Line>},
    {ifc_type::IfcCircle, create<Ifc_Circle>},
    {ifc_type::IfcEllipse, create<Ifc_Ellipse>},
    {ifc_type::IfcTrimmedCurve, create<Ifc_Trimmed_Curve>},
    {ifc_type::IfcOffsetCurve2D, create<Ifc_Offset_Curve_2D>},
    {ifc_type::IfcOffsetCurve3D, create<Ifc_Offset_Curve_3D>},
    {ifc_type::IfcCompositeCurveSegment, create<Ifc_Composite_Curve_Segment>},
    {ifc_type::IfcCompositeCurve, create<Ifc_Composite_Curve>},
    {ifc_type::Ifc2DCompositeCurve, create<Ifc_2D_Composite_Curve>},
    {ifc_type::IfcGeometricSet, create<Ifc_Geometric_Set>},
    // B-spline curves (curves/curves_bspline.cpp)
    {ifc_type::IfcBSplineCurveWithKnots, create<Ifc_BSpline_Curve_With_Knots>},
    {ifc_type::IfcRationalBSplineCurveWithKnots, create<Ifc_Rational_BSpline_Curve_With_Knots>},
    {ifc_type::IfcBezierCurve, create<Ifc_Bezier_Curve>},
    {ifc_type::IfcRationalBezierCurve, create<Ifc_Rational_Bezier_Curve>},
    {ifc_type::IfcGeometricCurveSet, create<Ifc_Geometric_Set>},
    // alignment curves (curves/curves_alignment.cpp)
    {ifc_type::IfcClothoid, create<Ifc_Clothoid>},
    {ifc_type::IfcCosineSpiral, create<Ifc_Cosine_Spiral>},
    {ifc_type::IfcSineSpiral, create<Ifc_Sine_Spiral>},
    {ifc_type::IfcSecondOrderPolynomialSpiral, create<Ifc_Second_Order_Polynomial_Spiral>},
    {ifc_type::IfcThirdOrderPolynomialSpiral, create<Ifc_Third_Order_Polynomial_Spiral>},
    {ifc_type::IfcSeventhOrderPolynomialSpiral, create<Ifc_Seventh_Order_Polynomial_Spiral>},
    {ifc_type::IfcPolynomialCurve, create<Ifc_Polynomial_Curve>},
    {ifc_type::IfcCurveSegment, create<Ifc_Curve_Segment>},
    {ifc_type::IfcGradientCurve, create<Ifc_Gradient_Curve>},
    {ifc_type::IfcSegmentedReferenceCurve, create<Ifc_Segmented_Reference_Curve>},
    {ifc_type::IfcOffsetCurveByDistances, create<Ifc_Offset_Curve_By_Distances>},
    // Families add their classes here: {ifc_type::IfcCartesianPoint, create<Ifc_Cartesian_Point>},
    // Topology
    {ifc_type::IfcVertex, create<Ifc_Vertex>},
    {ifc_type::IfcVertexPoint, create<Ifc_Vertex_Point>},
    {ifc_type::IfcEdge, create<Ifc_Edge>},
    {ifc_type::IfcOrientedEdge, create<Ifc_Oriented_Edge>},
    {ifc_type::IfcEdgeCurve, create<Ifc_Edge_Curve>},
    {ifc_type::IfcLoop, create<Ifc_Loop>},
    {ifc_type::IfcPolyLoop, create<Ifc_Poly_Loop>},
    {ifc_type::IfcVertexLoop, create<Ifc_Vertex_Loop>},
    {ifc_type::IfcEdgeLoop, create<Ifc_Edge_Loop>},
    {ifc_type::IfcFaceBound, create<Ifc_Face_Bound>},
    {ifc_type::IfcFaceOuterBound, create<Ifc_Face_Bound>},
    {ifc_type::IfcFace, create<Ifc_Face>},
    {ifc_type::IfcFaceSurface, create<Ifc_Face_Surface>},
    {ifc_type::IfcAdvancedFace, create<Ifc_Advanced_Face>},
    {ifc_type::IfcConnectedFaceSet, create<Ifc_Connected_Face_Set>},
    {ifc_type::IfcClosedShell, create<Ifc_Closed_Shell>},
    {ifc_type::IfcOpenShell, create<Ifc_Open_Shell>},
    {ifc_type::IfcTopologyRepresentation, create<Ifc_Topology_Shape_Representation>},
    // Surface models, B-reps and CSG
    {ifc_type::IfcFaceBasedSurfaceModel, create<Ifc_Face_Based_Surface_Model>},
    {ifc_type::IfcShellBasedSurfaceModel, create<Ifc_Shell_Based_Surface_Model>},
    {ifc_type::IfcManifoldSolidBrep, create<Ifc_Manifold_Solid_Brep>},
    {ifc_type::IfcFacetedBrep, create<Ifc_Faceted_Brep>},
    {ifc_type::IfcFacetedBrepWithVoids, create<Ifc_Faceted_Brep_With_Voids>},
    {ifc_type::IfcAdvancedBrep, create<Ifc_Advanced_Brep>},
    {ifc_type::IfcAdvancedBrepWithVoids, create<Ifc_Advanced_Brep_With_Voids>},
    {ifc_type::IfcCsgSolid, create<Ifc_Csg_Solid>},
    {ifc_type::IfcBlock, create<Ifc_Block>},
    {ifc_type::IfcRectangularPyramid, create<Ifc_Rectangular_Pyramid>},
    {ifc_type::IfcRightCircularCone, create<Ifc_Right_Circular_Cone>},
    {ifc_type::IfcRightCircularCylinder, create<Ifc_Right_Circular_Cylinder>},
    {ifc_type::IfcSphere, create<Ifc_Sphere>},
    // Swept solids
    {ifc_type::IfcExtrudedAreaSolid, create<Ifc_Extruded_Area_Solid>},
    {ifc_type::IfcRevolvedAreaSolid, create<Ifc_Revolved_Area_Solid>},
    {ifc_type::IfcSurfaceCurveSweptAreaSolid, create<Ifc_Surface_Curve_Swept_Area_Solid>},
    {ifc_type::IfcSweptDiskSolid, create<Ifc_Swept_Disk_Solid>},
    {ifc_type::IfcSweptDiskSolidPolygonal, create<Ifc_Swept_Disk_Solid_Polygonal>},
    // Swept along a path (items/solids_along.cpp)
    {ifc_type::IfcSectionedSolid, create<Ifc_Sectioned_Solid>},
    {ifc_type::IfcSectionedSolidHorizontal, create<Ifc_Sectioned_Solid_Horizontal>},
    {ifc_type::IfcSectionedSurface, create<Ifc_Sectioned_Surface>},
    {ifc_type::IfcDirectrixCurveSweptAreaSolid, create<Ifc_Directrix_Curve_Swept_Area_Solid>},
    {ifc_type::IfcFixedReferenceSweptAreaSolid, create<Ifc_Fixed_Reference_Swept_Area_Solid>},
    {ifc_type::IfcDirectrixDerivedReferenceSweptAreaSolid,
     create<Ifc_Directrix_Derived_Reference_Swept_Area_Solid>},
    // IFC4 tessellated geometry
    {ifc_type::IfcCartesianPointList2D, create<Ifc_Cartesian_Point_List_2D>},
    {ifc_type::IfcCartesianPointList3D, create<Ifc_Cartesian_Point_List_3D>},
    {ifc_type::IfcTessellatedItem, create<Ifc_Tessellated_Item>},
    {ifc_type::IfcTessellatedFaceSet, create<Ifc_Tessellated_Face_Set>},
    {ifc_type::IfcTriangulatedFaceSet, create<Ifc_Triangulated_Face_Set>},
    {ifc_type::IfcTriangulatedIrregularNetwork, create<Ifc_Triangulated_Irregular_Network>},
    {ifc_type::IfcIndexedPolygonalFace, create<Ifc_Indexed_Polygonal_Face>},
    {ifc_type::IfcIndexedPolygonalFaceWithVoids, create<Ifc_Indexed_Polygonal_Face_With_Voids>},
    {ifc_type::IfcPolygonalFaceSet, create<Ifc_Polygonal_Face_Set>},
    {ifc_type::IfcIndexedPolyCurve, create<Ifc_Indexed_Poly_Curve>},
    // Mapped items and transformation operators
    {ifc_type::IfcRepresentationMap, create<Ifc_Representation_Map>},
    {ifc_type::IfcMappedItem, create<Ifc_Mapped_Item>},
    {ifc_type::IfcBoundingBox, create<Ifc_Bounding_Box>},
    {ifc_type::IfcCartesianTransformationOperator, create<Ifc_Cartesian_Transformation_Operator>},
    {ifc_type::IfcCartesianTransformationOperator2D,
     create<Ifc_Cartesian_Transformation_Operator_2D>},
    {ifc_type::IfcCartesianTransformationOperator2DnonUniform,
     create<Ifc_Cartesian_Transformation_Operator_2D_non_Uniform>},
    {ifc_type::IfcCartesianTransformationOperator3D,
     create<Ifc_Cartesian_Transformation_Operator_3D>},
    {ifc_type::IfcCartesianTransformationOperator3DnonUniform,
     create<Ifc_Cartesian_Transformation_Operator_3D_non_Uniform>},
    {ifc_type::aaa_no_ifc_type, nullptr},
    // half-spaces and boolean results (items/half_space.cpp, items/boolean_result.cpp)
    {ifc_type::IfcHalfSpaceSolid, create<Ifc_Half_Space_Solid>},
    {ifc_type::IfcBoxedHalfSpace, create<Ifc_Boxed_Half_Space>},
    {ifc_type::IfcPolygonalBoundedHalfSpace, create<Ifc_Polygonal_Bounded_Half_Space>},
    {ifc_type::IfcBooleanResult, create<Ifc_Boolean_Result>},
    {ifc_type::IfcBooleanClippingResult, create<Ifc_Boolean_Clipping_Result>},
};

}  // namespace

// Has to run before records are turned into objects, because the constructors find the objects
// they refer to through the same factory. geometry_init calls it inside its once-block. It reads
// no record and constructs no geometry; it just hands function pointers over.
void geometry_register_entity_classes() {
  // Rows are installed from top to bottom, so an id listed twice would be handed to the factory
  // twice; keep one row per id. Rows with a null creator are passed over, so the factory is not
  // given a null pointer from here.
  for (const Registry_Entry& e : registry)
    if (e.create != nullptr) ifc_install_entity_creator(e.type_id, e.create);
}
