// generated from ifc/model/gen/entity_factory.tsv by ifc/model/gen/gen_entity_factory.py, do not edit
#include "entity_factory_entries.h"

const Ifc_Create_Entry ifc_dispatch_table[ifc_type_count] = {
    ifc_create_none,  // 0 aaa_no_ifc_type
    ifc_create_none,  // 1 Ost_Belki
    ifc_create_none,  // 2 Ost_Building_Element_Part
    ifc_create_none,  // 3 Ost_Building_Element_Proxy
    ifc_create_none,  // 4 Ost_CO
    ifc_create_none,  // 5 Ost_Dachy
    ifc_create_none,  // 6 Ost_Drzwi
    ifc_create_none,  // 7 Ost_Elektr
    ifc_create_none,  // 8 Ost_Gaz
    ifc_create_none,  // 9 Ost_Lawy
    ifc_create_none,  // 10 Ost_LayerNode
    ifc_create_none,  // 11 Ost_Meble
    ifc_create_none,  // 12 Ost_Obszary
    ifc_create_none,  // 13 Ost_Okna
    ifc_create_none,  // 14 Ost_Podloze
    ifc_create_none,  // 15 Ost_Plyty
    ifc_create_none,  // 16 Ost_Pozostale
    ifc_create_none,  // 17 Ost_PropertyBranch
    ifc_create_none,  // 18 Ost_Sciany
    ifc_create_none,  // 19 Ost_ScianyOslonowe
    ifc_create_none,  // 20 Ost_Schody
    ifc_create_none,  // 21 Ost_Slupy
    ifc_create_none,  // 22 Ost_Strefy
    ifc_create_none,  // 23 Ost_Typy
    ifc_create_none,  // 24 Ost_Warstwy
    ifc_create_none,  // 25 Ost_Wentyl
    ifc_create_none,  // 26 Ost_Wodkan
    ifc_create_none,  // 27 Ost_Zbrojenie
    ifc_create<Ifc_Geometric_Representation_Item>,  // 28 Ifc2DCompositeCurve
    ifc_create_none,  // 29 IfcActionRequest (unsupported)
    ifc_create_none,  // 30 IfcActor (unsupported)
    ifc_create_none,  // 31 IfcActorRole (unsupported)
    ifc_create<Ifc_Element_Type>,  // 32 IfcActuatorType
    ifc_create<Ifc_Address>,  // 33 IfcAddress
    ifc_create<Ifc_Element_Type>,  // 34 IfcAirTerminalBoxType
    ifc_create<Ifc_Element_Type>,  // 35 IfcAirTerminalType
    ifc_create<Ifc_Element_Type>,  // 36 IfcAirToAirHeatRecoveryType
    ifc_create<Ifc_Element_Type>,  // 37 IfcAlarmType
    ifc_create_none,  // 38 IfcAngularDimension (unsupported)
    ifc_create_with_kind<Ifc_Annotation, 2>,  // 39 IfcAnnotation
    ifc_create_none,  // 40 IfcAnnotationCurveOccurrence (unsupported)
    ifc_create_none,  // 41 IfcAnnotationFillArea (unsupported)
    ifc_create_none,  // 42 IfcAnnotationFillAreaOccurrence (unsupported)
    ifc_create_none,  // 43 IfcAnnotationOccurrence (unsupported)
    ifc_create_none,  // 44 IfcAnnotationSurface (unsupported)
    ifc_create_none,  // 45 IfcAnnotationSurfaceOccurrence (unsupported)
    ifc_create_none,  // 46 IfcAnnotationSymbolOccurrence (unsupported)
    ifc_create_none,  // 47 IfcAnnotationTextOccurrence (unsupported)
    ifc_create_none,  // 48 IfcApplication (unsupported)
    ifc_create_none,  // 49 IfcAppliedValue (unsupported)
    ifc_create_none,  // 50 IfcAppliedValueRelationship (unsupported)
    ifc_create_none,  // 51 IfcApproval (unsupported)
    ifc_create_none,  // 52 IfcApprovalActorRelationship (unsupported)
    ifc_create_none,  // 53 IfcApprovalPropertyRelationship (unsupported)
    ifc_create_none,  // 54 IfcApprovalRelationship (unsupported)
    ifc_create<Ifc_Node>,  // 55 IfcArbitraryClosedProfileDef
    ifc_create<Ifc_Node>,  // 56 IfcArbitraryOpenProfileDef
    ifc_create<Ifc_Node>,  // 57 IfcArbitraryProfileDefWithVoids
    ifc_create_none,  // 58 IfcAsset (unsupported)
    ifc_create_schema_variant,  // 59 IfcAsymmetricIShapeProfileDef
    ifc_create<Ifc_Representation_Item>,  // 60 IfcAxis1Placement
    ifc_create<Ifc_Representation_Item>,  // 61 IfcAxis2Placement2D
    ifc_create<Ifc_Representation_Item>,  // 62 IfcAxis2Placement3D
    ifc_create_with_kind<Ifc_Beam, 16>,  // 63 IfcBeam
    ifc_create<Ifc_Element_Type>,  // 64 IfcBeamType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 65 IfcBezierCurve
    ifc_create_none,  // 66 IfcBlobTexture (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 67 IfcBlock
    ifc_create<Ifc_Element_Type>,  // 68 IfcBoilerType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 69 IfcBooleanClippingResult
    ifc_create<Ifc_Geometric_Representation_Item>,  // 70 IfcBooleanResult
    ifc_create_none,  // 71 IfcBoundaryCondition (unsupported)
    ifc_create_none,  // 72 IfcBoundaryEdgeCondition (unsupported)
    ifc_create_none,  // 73 IfcBoundaryFaceCondition (unsupported)
    ifc_create_none,  // 74 IfcBoundaryNodeCondition (unsupported)
    ifc_create_none,  // 75 IfcBoundaryNodeConditionWarping (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 76 IfcBoundedCurve
    ifc_create<Ifc_Geometric_Representation_Item>,  // 77 IfcBoundedSurface
    ifc_create<Ifc_Representation_Item>,  // 78 IfcBoundingBox
    ifc_create<Ifc_Geometric_Representation_Item>,  // 79 IfcBoxedHalfSpace
    ifc_create_none,  // 80 IfcBSplineCurve (unsupported)
    ifc_create_with_kind<Ifc_Building, 2>,  // 81 IfcBuilding
    ifc_create_with_kind<Ifc_Building_Element, 0>,  // 82 IfcBuildingElement
    ifc_create_with_kind<Ifc_Building_Element, 0>,  // 83 IfcBuildingElementComponent
    ifc_create_with_kind<Ifc_Building_Element, 0>,  // 84 IfcBuildingElementPart
    ifc_create_with_kind<Ifc_Building_Element_Proxy, 8>,  // 85 IfcBuildingElementProxy
    ifc_create<Ifc_Element_Type>,  // 86 IfcBuildingElementProxyType
    ifc_create<Ifc_Element_Type>,  // 87 IfcBuildingElementType
    ifc_create_with_kind<Ifc_Building_Storey, 2>,  // 88 IfcBuildingStorey
    ifc_create<Ifc_Element_Type>,  // 89 IfcCableCarrierFittingType
    ifc_create<Ifc_Element_Type>,  // 90 IfcCableCarrierSegmentType
    ifc_create<Ifc_Element_Type>,  // 91 IfcCableSegmentType
    ifc_create_none,  // 92 IfcCalendarDate (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 93 IfcCartesianPoint
    ifc_create<Ifc_Node>,  // 94 IfcCartesianTransformationOperator
    ifc_create<Ifc_Node>,  // 95 IfcCartesianTransformationOperator2D
    ifc_create<Ifc_Node>,  // 96 IfcCartesianTransformationOperator2DnonUniform
    ifc_create<Ifc_Node>,  // 97 IfcCartesianTransformationOperator3D
    ifc_create<Ifc_Node>,  // 98 IfcCartesianTransformationOperator3DnonUniform
    ifc_create<Ifc_Node>,  // 99 IfcCenterLineProfileDef
    ifc_create_none,  // 100 IfcChamferEdgeFeature (unsupported)
    ifc_create<Ifc_Element_Type>,  // 101 IfcChillerType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 102 IfcCircle
    ifc_create<Ifc_Node>,  // 103 IfcCircleHollowProfileDef
    ifc_create<Ifc_Node>,  // 104 IfcCircleProfileDef
    ifc_create<Ifc_Classification>,  // 105 IfcClassification
    ifc_create_none,  // 106 IfcClassificationItem (unsupported)
    ifc_create_none,  // 107 IfcClassificationItemRelationship (unsupported)
    ifc_create_none,  // 108 IfcClassificationNotation (unsupported)
    ifc_create_none,  // 109 IfcClassificationNotationFacet (unsupported)
    ifc_create<Ifc_Classification_Reference>,  // 110 IfcClassificationReference
    ifc_create<Ifc_Representation_Item>,  // 111 IfcClosedShell
    ifc_create<Ifc_Element_Type>,  // 112 IfcCoilType
    ifc_create<Ifc_Colour_Rgb>,  // 113 IfcColourRgb
    ifc_create<Ifc_Colour_Specification>,  // 114 IfcColourSpecification
    ifc_create_with_kind<Ifc_Column, 20>,  // 115 IfcColumn
    ifc_create<Ifc_Element_Type>,  // 116 IfcColumnType
    ifc_create_property,  // 117 IfcComplexProperty
    ifc_create<Ifc_Geometric_Representation_Item>,  // 118 IfcCompositeCurve
    ifc_create<Ifc_Representation_Item>,  // 119 IfcCompositeCurveSegment
    ifc_create<Ifc_Node>,  // 120 IfcCompositeProfileDef
    ifc_create<Ifc_Element_Type>,  // 121 IfcCompressorType
    ifc_create<Ifc_Element_Type>,  // 122 IfcCondenserType
    ifc_create_none,  // 123 IfcCondition (unsupported)
    ifc_create_none,  // 124 IfcConditionCriterion (unsupported)
    ifc_create_none,  // 125 IfcConic
    ifc_create<Ifc_Representation_Item>,  // 126 IfcConnectedFaceSet
    ifc_create_none,  // 127 IfcConnectionCurveGeometry (unsupported)
    ifc_create_none,  // 128 IfcConnectionGeometry (unsupported)
    ifc_create_none,  // 129 IfcConnectionPointEccentricity (unsupported)
    ifc_create_none,  // 130 IfcConnectionPointGeometry (unsupported)
    ifc_create_none,  // 131 IfcConnectionPortGeometry (unsupported)
    ifc_create_none,  // 132 IfcConnectionSurfaceGeometry (unsupported)
    ifc_create_none,  // 133 IfcConstraint (unsupported)
    ifc_create_none,  // 134 IfcConstraintAggregationRelationship (unsupported)
    ifc_create_none,  // 135 IfcConstraintClassificationRelationship (unsupported)
    ifc_create_none,  // 136 IfcConstraintRelationship (unsupported)
    ifc_create_none,  // 137 IfcConstructionEquipmentResource (unsupported)
    ifc_create_none,  // 138 IfcConstructionMaterialResource (unsupported)
    ifc_create_none,  // 139 IfcConstructionProductResource (unsupported)
    ifc_create_none,  // 140 IfcConstructionResource (unsupported)
    ifc_create_none,  // 141 IfcContextDependentUnit (unsupported)
    ifc_create_none,  // 142 IfcControl (unsupported)
    ifc_create<Ifc_Element_Type>,  // 143 IfcControllerType
    ifc_create<Ifc_Conversion_Based_Unit>,  // 144 IfcConversionBasedUnit
    ifc_create<Ifc_Element_Type>,  // 145 IfcCooledBeamType
    ifc_create<Ifc_Element_Type>,  // 146 IfcCoolingTowerType
    ifc_create_none,  // 147 IfcCoordinatedUniversalTimeOffset (unsupported)
    ifc_create_none,  // 148 IfcCostItem (unsupported)
    ifc_create_none,  // 149 IfcCostSchedule (unsupported)
    ifc_create_none,  // 150 IfcCostValue (unsupported)
    ifc_create_with_kind<Ifc_Covering, 3>,  // 151 IfcCovering
    ifc_create<Ifc_Element_Type>,  // 152 IfcCoveringType
    ifc_create<Ifc_Node>,  // 153 IfcCraneRailAShapeProfileDef
    ifc_create<Ifc_Node>,  // 154 IfcCraneRailFShapeProfileDef
    ifc_create_none,  // 155 IfcCrewResource (unsupported)
    ifc_create_none,  // 156 IfcCsgPrimitive3D (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 157 IfcCsgSolid
    ifc_create<Ifc_Node>,  // 158 IfcCShapeProfileDef
    ifc_create_none,  // 159 IfcCurrencyRelationship (unsupported)
    ifc_create_with_kind<Ifc_Building_Element, 0>,  // 160 IfcCurtainWall
    ifc_create<Ifc_Element_Type>,  // 161 IfcCurtainWallType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 162 IfcCurve
    ifc_create<Ifc_Geometric_Representation_Item>,  // 163 IfcCurveBoundedPlane
    ifc_create_none,  // 164 IfcCurveStyle (unsupported)
    ifc_create_none,  // 165 IfcCurveStyleFont (unsupported)
    ifc_create_none,  // 166 IfcCurveStyleFontAndScaling (unsupported)
    ifc_create_none,  // 167 IfcCurveStyleFontPattern (unsupported)
    ifc_create<Ifc_Element_Type>,  // 168 IfcDamperType
    ifc_create_none,  // 169 IfcDateAndTime (unsupported)
    ifc_create_none,  // 170 IfcDefinedSymbol (unsupported)
    ifc_create<Ifc_Node>,  // 171 IfcDerivedProfileDef
    ifc_create_none,  // 172 IfcDerivedUnit (unsupported)
    ifc_create_none,  // 173 IfcDerivedUnitElement (unsupported)
    ifc_create_none,  // 174 IfcDiameterDimension (unsupported)
    ifc_create_none,  // 175 IfcDimensionalExponents (unsupported)
    ifc_create_none,  // 176 IfcDimensionCalloutRelationship (unsupported)
    ifc_create_none,  // 177 IfcDimensionCurve (unsupported)
    ifc_create_none,  // 178 IfcDimensionCurveDirectedCallout (unsupported)
    ifc_create_none,  // 179 IfcDimensionCurveTerminator (unsupported)
    ifc_create_none,  // 180 IfcDimensionPair (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 181 IfcDirection
    ifc_create_with_kind<Ifc_Discrete_Accessory, 3>,  // 182 IfcDiscreteAccessory
    ifc_create<Ifc_Element_Type>,  // 183 IfcDiscreteAccessoryType
    ifc_create_with_kind<Ifc_Distribution_Flow_Element, 3>,  // 184 IfcDistributionChamberElement
    ifc_create<Ifc_Element_Type>,  // 185 IfcDistributionChamberElementType
    ifc_create_schema_variant,  // 186 IfcDistributionControlElement
    ifc_create<Ifc_Element_Type>,  // 187 IfcDistributionControlElementType
    ifc_create_with_kind<Ifc_Distribution_Element, 2>,  // 188 IfcDistributionElement
    ifc_create<Ifc_Element_Type>,  // 189 IfcDistributionElementType
    ifc_create_with_kind<Ifc_Distribution_Flow_Element, 3>,  // 190 IfcDistributionFlowElement
    ifc_create<Ifc_Element_Type>,  // 191 IfcDistributionFlowElementType
    ifc_create_none,  // 192 IfcDistributionPort (unsupported)
    ifc_create_none,  // 193 IfcDocumentElectronicFormat (unsupported)
    ifc_create_none,  // 194 IfcDocumentInformation (unsupported)
    ifc_create_none,  // 195 IfcDocumentInformationRelationship (unsupported)
    ifc_create_none,  // 196 IfcDocumentReference (unsupported)
    ifc_create_with_kind<Ifc_Door, 5>,  // 197 IfcDoor
    ifc_create<Ifc_Door_Lining_Properties>,  // 198 IfcDoorLiningProperties
    ifc_create<Ifc_Door_Panel_Properties>,  // 199 IfcDoorPanelProperties
    ifc_create<Ifc_Door_Window_Style>,  // 200 IfcDoorStyle
    ifc_create_none,  // 201 IfcDraughtingCallout (unsupported)
    ifc_create_none,  // 202 IfcDraughtingCalloutRelationship (unsupported)
    ifc_create_none,  // 203 IfcDraughtingPreDefinedColour (unsupported)
    ifc_create_none,  // 204 IfcDraughtingPreDefinedCurveFont (unsupported)
    ifc_create_none,  // 205 IfcDraughtingPreDefinedTextFont (unsupported)
    ifc_create<Ifc_Element_Type>,  // 206 IfcDuctFittingType
    ifc_create<Ifc_Element_Type>,  // 207 IfcDuctSegmentType
    ifc_create<Ifc_Element_Type>,  // 208 IfcDuctSilencerType
    ifc_create<Ifc_Representation_Item>,  // 209 IfcEdge
    ifc_create<Ifc_Representation_Item>,  // 210 IfcEdgeCurve
    ifc_create_none,  // 211 IfcEdgeFeature (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 212 IfcEdgeLoop
    ifc_create_none,  // 213 IfcElectricalBaseProperties (unsupported)
    ifc_create_with_kind<Ifc_Electrical_Circuit, 11>,  // 214 IfcElectricalCircuit
    ifc_create_with_kind<Ifc_Electrical_Element, 11>,  // 215 IfcElectricalElement
    ifc_create<Ifc_Element_Type>,  // 216 IfcElectricApplianceType
    ifc_create_with_kind<Ifc_Electric_Distribution_Point, 11>,  // 217 IfcElectricDistributionPoint
    ifc_create<Ifc_Element_Type>,  // 218 IfcElectricFlowStorageDeviceType
    ifc_create<Ifc_Element_Type>,  // 219 IfcElectricGeneratorType
    ifc_create<Ifc_Element_Type>,  // 220 IfcElectricHeaterType
    ifc_create<Ifc_Element_Type>,  // 221 IfcElectricMotorType
    ifc_create<Ifc_Element_Type>,  // 222 IfcElectricTimeControlType
    ifc_create_with_kind<Ifc_Element, 2>,  // 223 IfcElement
    ifc_create<Ifc_Geometric_Representation_Item>,  // 224 IfcElementarySurface
    ifc_create_with_kind<Ifc_Element_Assembly, 2>,  // 225 IfcElementAssembly
    ifc_create_with_kind<Ifc_Element_Component, 2>,  // 226 IfcElementComponent
    ifc_create<Ifc_Element_Type>,  // 227 IfcElementComponentType
    ifc_create<Ifc_Element_Quantity>,  // 228 IfcElementQuantity
    ifc_create<Ifc_Element_Type>,  // 229 IfcElementType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 230 IfcEllipse
    ifc_create<Ifc_Node>,  // 231 IfcEllipseProfileDef
    ifc_create_with_kind<Ifc_Energy_Conversion_Device, 3>,  // 232 IfcEnergyConversionDevice
    ifc_create<Ifc_Element_Type>,  // 233 IfcEnergyConversionDeviceType
    ifc_create_none,  // 234 IfcEnergyProperties (unsupported)
    ifc_create_none,  // 235 IfcEnvironmentalImpactValue (unsupported)
    ifc_create_with_kind<Ifc_Equipment_Element, 9>,  // 236 IfcEquipmentElement
    ifc_create_none,  // 237 IfcEquipmentStandard (unsupported)
    ifc_create<Ifc_Element_Type>,  // 238 IfcEvaporativeCoolerType
    ifc_create<Ifc_Element_Type>,  // 239 IfcEvaporatorType
    ifc_create_none,  // 240 IfcExtendedMaterialProperties (unsupported)
    ifc_create_none,  // 241 IfcExternallyDefinedHatchStyle (unsupported)
    ifc_create_none,  // 242 IfcExternallyDefinedSurfaceStyle (unsupported)
    ifc_create_none,  // 243 IfcExternallyDefinedSymbol (unsupported)
    ifc_create_none,  // 244 IfcExternallyDefinedTextFont (unsupported)
    ifc_create_none,  // 245 IfcExternalReference (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 246 IfcExtrudedAreaSolid
    ifc_create<Ifc_Representation_Item>,  // 247 IfcFace
    ifc_create<Ifc_Geometric_Representation_Item>,  // 248 IfcFaceBasedSurfaceModel
    ifc_create<Ifc_Representation_Item>,  // 249 IfcFaceBound
    ifc_create<Ifc_Representation_Item>,  // 250 IfcFaceOuterBound
    ifc_create<Ifc_Representation_Item>,  // 251 IfcFaceSurface
    ifc_create<Ifc_Geometric_Representation_Item>,  // 252 IfcFacetedBrep
    ifc_create<Ifc_Geometric_Representation_Item>,  // 253 IfcFacetedBrepWithVoids
    ifc_create_none,  // 254 IfcFailureConnectionCondition (unsupported)
    ifc_create<Ifc_Element_Type>,  // 255 IfcFanType
    ifc_create_with_kind<Ifc_Fastener, 3>,  // 256 IfcFastener
    ifc_create<Ifc_Element_Type>,  // 257 IfcFastenerType
    ifc_create_with_kind<Ifc_Element, 2>,  // 258 IfcFeatureElement
    ifc_create_with_kind<Ifc_Element, 2>,  // 259 IfcFeatureElementAddition
    ifc_create_with_kind<Ifc_Opening_Element, 2>,  // 260 IfcFeatureElementSubtraction
    ifc_create_none,  // 261 IfcFillAreaStyle (unsupported)
    ifc_create_none,  // 262 IfcFillAreaStyleHatching (unsupported)
    ifc_create_none,  // 263 IfcFillAreaStyleTiles (unsupported)
    ifc_create_none,  // 264 IfcFillAreaStyleTileSymbolWithStyle (unsupported)
    ifc_create<Ifc_Element_Type>,  // 265 IfcFilterType
    ifc_create<Ifc_Element_Type>,  // 266 IfcFireSuppressionTerminalType
    ifc_create_with_kind<Ifc_Flow_Controller, 3>,  // 267 IfcFlowController
    ifc_create<Ifc_Element_Type>,  // 268 IfcFlowControllerType
    ifc_create_with_kind<Ifc_Flow_Fitting, 3>,  // 269 IfcFlowFitting
    ifc_create<Ifc_Element_Type>,  // 270 IfcFlowFittingType
    ifc_create<Ifc_Element_Type>,  // 271 IfcFlowInstrumentType
    ifc_create<Ifc_Element_Type>,  // 272 IfcFlowMeterType
    ifc_create_with_kind<Ifc_Flow_Moving_Device, 3>,  // 273 IfcFlowMovingDevice
    ifc_create<Ifc_Element_Type>,  // 274 IfcFlowMovingDeviceType
    ifc_create_with_kind<Ifc_Flow_Segment, 3>,  // 275 IfcFlowSegment
    ifc_create<Ifc_Element_Type>,  // 276 IfcFlowSegmentType
    ifc_create_with_kind<Ifc_Distribution_Flow_Element, 3>,  // 277 IfcFlowStorageDevice
    ifc_create<Ifc_Element_Type>,  // 278 IfcFlowStorageDeviceType
    ifc_create_with_kind<Ifc_Flow_Terminal, 3>,  // 279 IfcFlowTerminal
    ifc_create<Ifc_Element_Type>,  // 280 IfcFlowTerminalType
    ifc_create_with_kind<Ifc_Flow_Treatment_Device, 3>,  // 281 IfcFlowTreatmentDevice
    ifc_create<Ifc_Element_Type>,  // 282 IfcFlowTreatmentDeviceType
    ifc_create_none,  // 283 IfcFluidFlowProperties (unsupported)
    ifc_create_with_kind<Ifc_Footing, 2>,  // 284 IfcFooting
    ifc_create_none,  // 285 IfcFuelProperties (unsupported)
    ifc_create_with_kind<Ifc_Furnishing_Element, 9>,  // 286 IfcFurnishingElement
    ifc_create<Ifc_Element_Type>,  // 287 IfcFurnishingElementType
    ifc_create_none,  // 288 IfcFurnitureStandard (unsupported)
    ifc_create<Ifc_Furniture_Type>,  // 289 IfcFurnitureType
    ifc_create<Ifc_Element_Type>,  // 290 IfcGasTerminalType
    ifc_create_none,  // 291 IfcGeneralMaterialProperties (unsupported)
    ifc_create_none,  // 292 IfcGeneralProfileProperties (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 293 IfcGeometricCurveSet
    ifc_create_none,  // 294 IfcGeometricRepresentationContext (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 295 IfcGeometricRepresentationItem
    ifc_create_none,  // 296 IfcGeometricRepresentationSubContext (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 297 IfcGeometricSet
    ifc_create_with_kind<Ifc_Grid, 2>,  // 298 IfcGrid
    ifc_create<Ifc_Grid_Axis>,  // 299 IfcGridAxis
    ifc_create_none,  // 300 IfcGridPlacement (unsupported)
    ifc_create<Ifc_Object>,  // 301 IfcGroup
    ifc_create<Ifc_Geometric_Representation_Item>,  // 302 IfcHalfSpaceSolid
    ifc_create<Ifc_Element_Type>,  // 303 IfcHeatExchangerType
    ifc_create<Ifc_Element_Type>,  // 304 IfcHumidifierType
    ifc_create_none,  // 305 IfcHygroscopicMaterialProperties (unsupported)
    ifc_create_none,  // 306 IfcImageTexture (unsupported)
    ifc_create_none,  // 307 IfcInventory (unsupported)
    ifc_create_none,  // 308 IfcIrregularTimeSeries (unsupported)
    ifc_create_none,  // 309 IfcIrregularTimeSeriesValue (unsupported)
    ifc_create_schema_variant,  // 310 IfcIShapeProfileDef
    ifc_create<Ifc_Element_Type>,  // 311 IfcJunctionBoxType
    ifc_create_none,  // 312 IfcLaborResource (unsupported)
    ifc_create<Ifc_Element_Type>,  // 313 IfcLampType
    ifc_create_none,  // 314 IfcLibraryInformation (unsupported)
    ifc_create_none,  // 315 IfcLibraryReference (unsupported)
    ifc_create_none,  // 316 IfcLightDistributionData (unsupported)
    ifc_create<Ifc_Element_Type>,  // 317 IfcLightFixtureType
    ifc_create_none,  // 318 IfcLightIntensityDistribution (unsupported)
    ifc_create_none,  // 319 IfcLightSource (unsupported)
    ifc_create_none,  // 320 IfcLightSourceAmbient (unsupported)
    ifc_create_none,  // 321 IfcLightSourceDirectional (unsupported)
    ifc_create_none,  // 322 IfcLightSourceGoniometric (unsupported)
    ifc_create_none,  // 323 IfcLightSourcePositional (unsupported)
    ifc_create_none,  // 324 IfcLightSourceSpot (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 325 IfcLine
    ifc_create_none,  // 326 IfcLinearDimension (unsupported)
    ifc_create<Ifc_Object_Placement>,  // 327 IfcLocalPlacement
    ifc_create_none,  // 328 IfcLocalTime (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 329 IfcLoop
    ifc_create<Ifc_Node>,  // 330 IfcLShapeProfileDef
    ifc_create<Ifc_Geometric_Representation_Item>,  // 331 IfcManifoldSolidBrep
    ifc_create<Ifc_Representation_Item>,  // 332 IfcMappedItem
    ifc_create<Ifc_Material>,  // 333 IfcMaterial
    ifc_create_none,  // 334 IfcMaterialClassificationRelationship
    ifc_create<Ifc_Material_Definition_Representation>,  // 335 IfcMaterialDefinitionRepresentation
    ifc_create<Ifc_Material_Layer>,  // 336 IfcMaterialLayer
    ifc_create<Ifc_Material_Layer_Set>,  // 337 IfcMaterialLayerSet
    ifc_create<Ifc_Material_Layer_Set_Usage>,  // 338 IfcMaterialLayerSetUsage
    ifc_create<Ifc_Material_List>,  // 339 IfcMaterialList
    ifc_create_none,  // 340 IfcMaterialProperties
    ifc_create<Ifc_Measure_With_Unit>,  // 341 IfcMeasureWithUnit
    ifc_create_none,  // 342 IfcMechanicalConcreteMaterialProperties (unsupported)
    ifc_create_with_kind<Ifc_Mechanical_Fastener, 3>,  // 343 IfcMechanicalFastener
    ifc_create<Ifc_Element_Type>,  // 344 IfcMechanicalFastenerType
    ifc_create_none,  // 345 IfcMechanicalMaterialProperties (unsupported)
    ifc_create_none,  // 346 IfcMechanicalSteelMaterialProperties (unsupported)
    ifc_create_with_kind<Ifc_Member, 3>,  // 347 IfcMember
    ifc_create<Ifc_Element_Type>,  // 348 IfcMemberType
    ifc_create_none,  // 349 IfcMetric (unsupported)
    ifc_create_none,  // 350 IfcMonetaryUnit (unsupported)
    ifc_create<Ifc_Element_Type>,  // 351 IfcMotorConnectionType
    ifc_create_none,  // 352 IfcMove (unsupported)
    ifc_create<Ifc_Named_Unit>,  // 353 IfcNamedUnit
    ifc_create<Ifc_Object>,  // 354 IfcObject
    ifc_create<Ifc_Object_Definition>,  // 355 IfcObjectDefinition
    ifc_create_none,  // 356 IfcObjective (unsupported)
    ifc_create_none,  // 357 IfcObjectPlacement
    ifc_create_none,  // 358 IfcOccupant (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 359 IfcOffsetCurve2D
    ifc_create<Ifc_Geometric_Representation_Item>,  // 360 IfcOffsetCurve3D
    ifc_create_none,  // 361 IfcOneDirectionRepeatFactor (unsupported)
    ifc_create_with_kind<Ifc_Opening_Element, 2>,  // 362 IfcOpeningElement
    ifc_create<Ifc_Representation_Item>,  // 363 IfcOpenShell
    ifc_create_none,  // 364 IfcOpticalMaterialProperties (unsupported)
    ifc_create_none,  // 365 IfcOrderAction (unsupported)
    ifc_create_none,  // 366 IfcOrganization (unsupported)
    ifc_create_none,  // 367 IfcOrganizationRelationship (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 368 IfcOrientedEdge
    ifc_create<Ifc_Element_Type>,  // 369 IfcOutletType
    ifc_create_none,  // 370 IfcOwnerHistory (unsupported)
    ifc_create<Ifc_Node>,  // 371 IfcParameterizedProfileDef
    ifc_create_none,  // 372 IfcParameterValue (unsupported)
    ifc_create_none,  // 373 IfcPath (unsupported)
    ifc_create_none,  // 374 IfcPerformanceHistory (unsupported)
    ifc_create_none,  // 375 IfcPermeableCoveringProperties (unsupported)
    ifc_create_none,  // 376 IfcPermit (unsupported)
    ifc_create_none,  // 377 IfcPerson (unsupported)
    ifc_create_none,  // 378 IfcPersonAndOrganization (unsupported)
    ifc_create_none,  // 379 IfcPhysicalComplexQuantity (unsupported)
    ifc_create<Ifc_Physical_Quantity>,  // 380 IfcPhysicalQuantity
    ifc_create<Ifc_Physical_Simple_Quantity>,  // 381 IfcPhysicalSimpleQuantity
    ifc_create_with_kind<Ifc_Pile, 18>,  // 382 IfcPile
    ifc_create<Ifc_Element_Type>,  // 383 IfcPipeFittingType
    ifc_create<Ifc_Element_Type>,  // 384 IfcPipeSegmentType
    ifc_create_none,  // 385 IfcPixelTexture (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 386 IfcPlacement
    ifc_create_none,  // 387 IfcPlanarBox (unsupported)
    ifc_create_none,  // 388 IfcPlanarExtent (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 389 IfcPlane
    ifc_create_with_kind<Ifc_Plate, 19>,  // 390 IfcPlate
    ifc_create<Ifc_Element_Type>,  // 391 IfcPlateType
    ifc_create<Ifc_Representation_Item>,  // 392 IfcPoint
    ifc_create_none,  // 393 IfcPointOnCurve (unsupported)
    ifc_create_none,  // 394 IfcPointOnSurface (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 395 IfcPolygonalBoundedHalfSpace
    ifc_create<Ifc_Geometric_Representation_Item>,  // 396 IfcPolyline
    ifc_create<Ifc_Representation_Item>,  // 397 IfcPolyLoop
    ifc_create_none,  // 398 IfcPort (unsupported)
    ifc_create<Ifc_Postal_Address>,  // 399 IfcPostalAddress
    ifc_create_none,  // 400 IfcPreDefinedColour (unsupported)
    ifc_create_none,  // 401 IfcPreDefinedCurveFont (unsupported)
    ifc_create_none,  // 402 IfcPreDefinedDimensionSymbol (unsupported)
    ifc_create_none,  // 403 IfcPreDefinedItem (unsupported)
    ifc_create_none,  // 404 IfcPreDefinedPointMarkerSymbol (unsupported)
    ifc_create_none,  // 405 IfcPreDefinedSymbol (unsupported)
    ifc_create_none,  // 406 IfcPreDefinedTerminatorSymbol (unsupported)
    ifc_create_none,  // 407 IfcPreDefinedTextFont (unsupported)
    ifc_create<Ifc_Presentation_Layer_Assignment>,  // 408 IfcPresentationLayerAssignment
    ifc_create<Ifc_Presentation_Layer_Assignment>,  // 409 IfcPresentationLayerWithStyle
    ifc_create<Ifc_Presentation_Style>,  // 410 IfcPresentationStyle
    ifc_create<Ifc_Presentation_Style_Assignment>,  // 411 IfcPresentationStyleAssignment
    ifc_create_none,  // 412 IfcProcedure (unsupported)
    ifc_create_none,  // 413 IfcProcess (unsupported)
    ifc_create_with_kind<Ifc_Product, 2>,  // 414 IfcProduct
    ifc_create<Ifc_Product_Definition_Shape>,  // 415 IfcProductDefinitionShape
    ifc_create<Ifc_Product_Representation>,  // 416 IfcProductRepresentation
    ifc_create_none,  // 417 IfcProductsOfCombustionProperties (unsupported)
    ifc_create<Ifc_Node>,  // 418 IfcProfileDef
    ifc_create_none,  // 419 IfcProfileProperties (unsupported)
    ifc_create<Ifc_Project>,  // 420 IfcProject
    ifc_create_none,  // 421 IfcProjectionCurve (unsupported)
    ifc_create_with_kind<Ifc_Element, 2>,  // 422 IfcProjectionElement
    ifc_create_none,  // 423 IfcProjectOrder (unsupported)
    ifc_create_none,  // 424 IfcProjectOrderRecord (unsupported)
    ifc_create_none,  // 425 IfcProperty
    ifc_create_property,  // 426 IfcPropertyBoundedValue
    ifc_create_none,  // 427 IfcPropertyConstraintRelationship (unsupported)
    ifc_create_property,  // 428 IfcPropertyDefinition
    ifc_create_none,  // 429 IfcPropertyDependencyRelationship (unsupported)
    ifc_create_property,  // 430 IfcPropertyEnumeratedValue
    ifc_create_property,  // 431 IfcPropertyEnumeration
    ifc_create_property,  // 432 IfcPropertyListValue
    ifc_create_property,  // 433 IfcPropertyReferenceValue
    ifc_create_property,  // 434 IfcPropertySet
    ifc_create_property,  // 435 IfcPropertySetDefinition
    ifc_create_property,  // 436 IfcPropertySingleValue
    ifc_create_none,  // 437 IfcPropertyTableValue (unsupported)
    ifc_create<Ifc_Element_Type>,  // 438 IfcProtectiveDeviceType
    ifc_create_with_kind<Ifc_Proxy, 2>,  // 439 IfcProxy
    ifc_create<Ifc_Element_Type>,  // 440 IfcPumpType
    ifc_create_property,  // 441 IfcQuantityArea
    ifc_create_property,  // 442 IfcQuantityCount
    ifc_create_property,  // 443 IfcQuantityLength
    ifc_create_property,  // 444 IfcQuantityTime
    ifc_create_property,  // 445 IfcQuantityVolume
    ifc_create_property,  // 446 IfcQuantityWeight
    ifc_create_none,  // 447 IfcRadiusDimension (unsupported)
    ifc_create_with_kind<Ifc_Railing, 19>,  // 448 IfcRailing
    ifc_create<Ifc_Element_Type>,  // 449 IfcRailingType
    ifc_create_with_kind<Ifc_Ramp, 19>,  // 450 IfcRamp
    ifc_create_with_kind<Ifc_Ramp_Flight, 19>,  // 451 IfcRampFlight
    ifc_create<Ifc_Element_Type>,  // 452 IfcRampFlightType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 453 IfcRationalBezierCurve
    ifc_create<Ifc_Node>,  // 454 IfcRectangleHollowProfileDef
    ifc_create<Ifc_Node>,  // 455 IfcRectangleProfileDef
    ifc_create<Ifc_Geometric_Representation_Item>,  // 456 IfcRectangularPyramid
    ifc_create_none,  // 457 IfcRectangularTrimmedSurface (unsupported)
    ifc_create_none,  // 458 IfcReferencesValueDocument (unsupported)
    ifc_create_none,  // 459 IfcRegularTimeSeries (unsupported)
    ifc_create_none,  // 460 IfcReinforcementBarProperties (unsupported)
    ifc_create_none,  // 461 IfcReinforcementDefinitionProperties (unsupported)
    ifc_create_with_kind<Ifc_Reinforcing_Bar, 17>,  // 462 IfcReinforcingBar
    ifc_create_none,  // 463 IfcReinforcingElement
    ifc_create_with_kind<Ifc_Reinforcing_Mesh, 17>,  // 464 IfcReinforcingMesh
    ifc_create_none,  // 465 IfcRelAggregates
    ifc_create<Ifc_Rel_Assigns>,  // 466 IfcRelAssigns
    ifc_create_none,  // 467 IfcRelAssignsTasks (unsupported)
    ifc_create_none,  // 468 IfcRelAssignsToActor (unsupported)
    ifc_create_none,  // 469 IfcRelAssignsToControl (unsupported)
    ifc_create_none,  // 470 IfcRelAssignsToGroup
    ifc_create_none,  // 471 IfcRelAssignsToProcess (unsupported)
    ifc_create_none,  // 472 IfcRelAssignsToProduct (unsupported)
    ifc_create_none,  // 473 IfcRelAssignsToProjectOrder (unsupported)
    ifc_create_none,  // 474 IfcRelAssignsToResource (unsupported)
    ifc_create_none,  // 475 IfcRelAssociates
    ifc_create_none,  // 476 IfcRelAssociatesAppliedValue (unsupported)
    ifc_create_none,  // 477 IfcRelAssociatesApproval (unsupported)
    ifc_create_none,  // 478 IfcRelAssociatesClassification
    ifc_create_none,  // 479 IfcRelAssociatesConstraint (unsupported)
    ifc_create_none,  // 480 IfcRelAssociatesDocument (unsupported)
    ifc_create_none,  // 481 IfcRelAssociatesLibrary (unsupported)
    ifc_create_none,  // 482 IfcRelAssociatesMaterial
    ifc_create_none,  // 483 IfcRelAssociatesProfileProperties (unsupported)
    ifc_create<Ifc_Relationship>,  // 484 IfcRelationship
    ifc_create_none,  // 485 IfcRelaxation (unsupported)
    ifc_create<Ifc_Rel_Connects>,  // 486 IfcRelConnects
    ifc_create_none,  // 487 IfcRelConnectsElements (unsupported)
    ifc_create_none,  // 488 IfcRelConnectsPathElements (unsupported)
    ifc_create_none,  // 489 IfcRelConnectsPorts (unsupported)
    ifc_create_none,  // 490 IfcRelConnectsPortToElement (unsupported)
    ifc_create_none,  // 491 IfcRelConnectsStructuralActivity (unsupported)
    ifc_create_none,  // 492 IfcRelConnectsStructuralElement (unsupported)
    ifc_create_none,  // 493 IfcRelConnectsStructuralMember (unsupported)
    ifc_create_none,  // 494 IfcRelConnectsWithEccentricity (unsupported)
    ifc_create_none,  // 495 IfcRelConnectsWithRealizingElements (unsupported)
    ifc_create_none,  // 496 IfcRelContainedInSpatialStructure
    ifc_create_none,  // 497 IfcRelCoversBldgElements (unsupported)
    ifc_create_none,  // 498 IfcRelCoversSpaces (unsupported)
    ifc_create_none,  // 499 IfcRelDecomposes
    ifc_create<Ifc_Rel_Defines>,  // 500 IfcRelDefines
    ifc_create_none,  // 501 IfcRelDefinesByProperties
    ifc_create_none,  // 502 IfcRelDefinesByType
    ifc_create_none,  // 503 IfcRelFillsElement
    ifc_create_none,  // 504 IfcRelFlowControlElements (unsupported)
    ifc_create_none,  // 505 IfcRelInteractionRequirements (unsupported)
    ifc_create_none,  // 506 IfcRelNests (unsupported)
    ifc_create_none,  // 507 IfcRelOccupiesSpaces (unsupported)
    ifc_create_none,  // 508 IfcRelOverridesProperties (unsupported)
    ifc_create_none,  // 509 IfcRelProjectsElement (unsupported)
    ifc_create_none,  // 510 IfcRelReferencedInSpatialStructure (unsupported)
    ifc_create_none,  // 511 IfcRelSchedulesCostItems (unsupported)
    ifc_create_none,  // 512 IfcRelSequence (unsupported)
    ifc_create_none,  // 513 IfcRelServicesBuildings (unsupported)
    ifc_create_none,  // 514 IfcRelSpaceBoundary
    ifc_create_none,  // 515 IfcRelVoidsElement
    ifc_create<Ifc_Representation>,  // 516 IfcRepresentation
    ifc_create_none,  // 517 IfcRepresentationContext (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 518 IfcRepresentationItem
    ifc_create<Ifc_Node>,  // 519 IfcRepresentationMap
    ifc_create_none,  // 520 IfcResource (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 521 IfcRevolvedAreaSolid
    ifc_create_none,  // 522 IfcRibPlateProfileProperties (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 523 IfcRightCircularCone
    ifc_create<Ifc_Geometric_Representation_Item>,  // 524 IfcRightCircularCylinder
    ifc_create_with_kind<Ifc_Roof, 6>,  // 525 IfcRoof
    ifc_create_none,  // 526 IfcRoot
    ifc_create_none,  // 527 IfcRoundedEdgeFeature (unsupported)
    ifc_create<Ifc_Node>,  // 528 IfcRoundedRectangleProfileDef
    ifc_create<Ifc_Element_Type>,  // 529 IfcSanitaryTerminalType
    ifc_create_none,  // 530 IfcScheduleTimeControl (unsupported)
    ifc_create_none,  // 531 IfcSectionedSpine (unsupported)
    ifc_create_none,  // 532 IfcSectionProperties (unsupported)
    ifc_create_none,  // 533 IfcSectionReinforcementProperties (unsupported)
    ifc_create<Ifc_Element_Type>,  // 534 IfcSensorType
    ifc_create_none,  // 535 IfcServiceLife (unsupported)
    ifc_create_none,  // 536 IfcServiceLifeFactor (unsupported)
    ifc_create_none,  // 537 IfcShapeAspect (unsupported)
    ifc_create<Ifc_Shape_Model>,  // 538 IfcShapeModel
    ifc_create<Ifc_Shape_Representation>,  // 539 IfcShapeRepresentation
    ifc_create<Ifc_Geometric_Representation_Item>,  // 540 IfcShellBasedSurfaceModel
    ifc_create_property,  // 541 IfcSimpleProperty
    ifc_create_with_kind<Ifc_Site, 7>,  // 542 IfcSite
    ifc_create<Ifc_SI_Unit>,  // 543 IfcSIUnit
    ifc_create_with_kind<Ifc_Slab, 2>,  // 544 IfcSlab
    ifc_create<Ifc_Element_Type>,  // 545 IfcSlabType
    ifc_create_none,  // 546 IfcSlippageConnectionCondition (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 547 IfcSolidModel
    ifc_create_none,  // 548 IfcSoundProperties (unsupported)
    ifc_create_none,  // 549 IfcSoundValue (unsupported)
    ifc_create_with_kind<Ifc_Space, 12>,  // 550 IfcSpace
    ifc_create<Ifc_Element_Type>,  // 551 IfcSpaceHeaterType
    ifc_create_none,  // 552 IfcSpaceProgram (unsupported)
    ifc_create_none,  // 553 IfcSpaceThermalLoadProperties (unsupported)
    ifc_create<Ifc_Element_Type>,  // 554 IfcSpaceType
    ifc_create_with_kind<Ifc_Spatial_Structure_Element, 2>,  // 555 IfcSpatialStructureElement
    ifc_create<Ifc_Element_Type>,  // 556 IfcSpatialStructureElementType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 557 IfcSphere
    ifc_create<Ifc_Element_Type>,  // 558 IfcStackTerminalType
    ifc_create_with_kind<Ifc_Stair, 19>,  // 559 IfcStair
    ifc_create_with_kind<Ifc_Stair_Flight, 19>,  // 560 IfcStairFlight
    ifc_create<Ifc_Element_Type>,  // 561 IfcStairFlightType
    ifc_create_none,  // 562 IfcStructuralAction (unsupported)
    ifc_create_none,  // 563 IfcStructuralActivity (unsupported)
    ifc_create<Ifc_Object>,  // 564 IfcStructuralAnalysisModel
    ifc_create_none,  // 565 IfcStructuralConnection (unsupported)
    ifc_create_none,  // 566 IfcStructuralConnectionCondition (unsupported)
    ifc_create_with_kind<Ifc_Structural_Connection, 21>,  // 567 IfcStructuralCurveConnection
    ifc_create_with_kind<Ifc_Structural_Member, 21>,  // 568 IfcStructuralCurveMember
    ifc_create_with_kind<Ifc_Structural_Member, 21>,  // 569 IfcStructuralCurveMemberVarying
    ifc_create_none,  // 570 IfcStructuralItem (unsupported)
    ifc_create_none,  // 571 IfcStructuralLinearAction (unsupported)
    ifc_create_none,  // 572 IfcStructuralLinearActionVarying (unsupported)
    ifc_create_none,  // 573 IfcStructuralLoad (unsupported)
    ifc_create_none,  // 574 IfcStructuralLoadGroup (unsupported)
    ifc_create_none,  // 575 IfcStructuralLoadLinearForce (unsupported)
    ifc_create_none,  // 576 IfcStructuralLoadPlanarForce (unsupported)
    ifc_create_none,  // 577 IfcStructuralLoadSingleDisplacement (unsupported)
    ifc_create_none,  // 578 IfcStructuralLoadSingleDisplacementDistortio (unsupported)
    ifc_create_none,  // 579 IfcStructuralLoadSingleForce (unsupported)
    ifc_create_none,  // 580 IfcStructuralLoadSingleForceWarping (unsupported)
    ifc_create_none,  // 581 IfcStructuralLoadStatic (unsupported)
    ifc_create_none,  // 582 IfcStructuralLoadTemperature (unsupported)
    ifc_create_none,  // 583 IfcStructuralMember (unsupported)
    ifc_create_none,  // 584 IfcStructuralPlanarAction (unsupported)
    ifc_create_none,  // 585 IfcStructuralPlanarActionVarying (unsupported)
    ifc_create_none,  // 586 IfcStructuralPointAction (unsupported)
    ifc_create_with_kind<Ifc_Structural_Connection, 21>,  // 587 IfcStructuralPointConnection
    ifc_create_none,  // 588 IfcStructuralPointReaction (unsupported)
    ifc_create_none,  // 589 IfcStructuralProfileProperties (unsupported)
    ifc_create_none,  // 590 IfcStructuralReaction (unsupported)
    ifc_create_none,  // 591 IfcStructuralResultGroup (unsupported)
    ifc_create_none,  // 592 IfcStructuralSteelProfileProperties (unsupported)
    ifc_create_with_kind<Ifc_Structural_Connection, 21>,  // 593 IfcStructuralSurfaceConnection
    ifc_create_with_kind<Ifc_Structural_Member, 21>,  // 594 IfcStructuralSurfaceMember
    ifc_create_with_kind<Ifc_Structural_Member, 21>,  // 595 IfcStructuralSurfaceMemberVarying
    ifc_create_none,  // 596 IfcStructuredDimensionCallout (unsupported)
    ifc_create<Ifc_Styled_Item>,  // 597 IfcStyledItem
    ifc_create<Ifc_Styled_Representation>,  // 598 IfcStyledRepresentation
    ifc_create<Ifc_Style_Model>,  // 599 IfcStyleModel
    ifc_create_none,  // 600 IfcSubContractResource (unsupported)
    ifc_create_none,  // 601 IfcSubedge (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 602 IfcSurface
    ifc_create<Ifc_Geometric_Representation_Item>,  // 603 IfcSurfaceCurveSweptAreaSolid
    ifc_create<Ifc_Geometric_Representation_Item>,  // 604 IfcSurfaceOfLinearExtrusion
    ifc_create<Ifc_Geometric_Representation_Item>,  // 605 IfcSurfaceOfRevolution
    ifc_create<Ifc_Surface_Style>,  // 606 IfcSurfaceStyle
    ifc_create_none,  // 607 IfcSurfaceStyleLighting (unsupported)
    ifc_create_none,  // 608 IfcSurfaceStyleRefraction (unsupported)
    ifc_create<Ifc_Surface_Style_Rendering>,  // 609 IfcSurfaceStyleRendering
    ifc_create<Ifc_Surface_Style_Shading>,  // 610 IfcSurfaceStyleShading
    ifc_create_none,  // 611 IfcSurfaceStyleWithTextures (unsupported)
    ifc_create_none,  // 612 IfcSurfaceTexture (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 613 IfcSweptAreaSolid
    ifc_create<Ifc_Geometric_Representation_Item>,  // 614 IfcSweptDiskSolid
    ifc_create<Ifc_Geometric_Representation_Item>,  // 615 IfcSweptSurface
    ifc_create<Ifc_Element_Type>,  // 616 IfcSwitchingDeviceType
    ifc_create_none,  // 617 IfcSymbolStyle (unsupported)
    ifc_create<Ifc_Object>,  // 618 IfcSystem
    ifc_create<Ifc_Element_Type>,  // 619 IfcSystemFurnitureElementType
    ifc_create_none,  // 620 IfcTable (unsupported)
    ifc_create_none,  // 621 IfcTableRow (unsupported)
    ifc_create<Ifc_Element_Type>,  // 622 IfcTankType
    ifc_create_none,  // 623 IfcTask (unsupported)
    ifc_create_none,  // 624 IfcTelecomAddress (unsupported)
    ifc_create_with_kind<Ifc_Tendon, 17>,  // 625 IfcTendon
    ifc_create_with_kind<Ifc_Tendon_Anchor, 17>,  // 626 IfcTendonAnchor
    ifc_create_none,  // 627 IfcTerminatorSymbol (unsupported)
    ifc_create_none,  // 628 IfcTextLiteral (unsupported)
    ifc_create_none,  // 629 IfcTextLiteralWithExtent (unsupported)
    ifc_create_none,  // 630 IfcTextStyle (unsupported)
    ifc_create_none,  // 631 IfcTextStyleFontModel (unsupported)
    ifc_create_none,  // 632 IfcTextStyleForDefinedFont (unsupported)
    ifc_create_none,  // 633 IfcTextStyleTextModel (unsupported)
    ifc_create_none,  // 634 IfcTextStyleWithBoxCharacteristics (unsupported)
    ifc_create_none,  // 635 IfcTextureCoordinate (unsupported)
    ifc_create_none,  // 636 IfcTextureCoordinateGenerator (unsupported)
    ifc_create_none,  // 637 IfcTextureMap (unsupported)
    ifc_create_none,  // 638 IfcTextureVertex (unsupported)
    ifc_create_none,  // 639 IfcThermalMaterialProperties (unsupported)
    ifc_create_none,  // 640 IfcTimeSeries (unsupported)
    ifc_create_none,  // 641 IfcTimeSeriesReferenceRelationship (unsupported)
    ifc_create_none,  // 642 IfcTimeSeriesSchedule (unsupported)
    ifc_create_none,  // 643 IfcTimeSeriesValue (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 644 IfcTopologicalRepresentationItem
    ifc_create<Ifc_Topology_Representation>,  // 645 IfcTopologyRepresentation
    ifc_create<Ifc_Element_Type>,  // 646 IfcTransformerType
    ifc_create_with_kind<Ifc_Transport_Element, 8>,  // 647 IfcTransportElement
    ifc_create<Ifc_Element_Type>,  // 648 IfcTransportElementType
    ifc_create<Ifc_Node>,  // 649 IfcTrapeziumProfileDef
    ifc_create<Ifc_Geometric_Representation_Item>,  // 650 IfcTrimmedCurve
    ifc_create<Ifc_Node>,  // 651 IfcTShapeProfileDef
    ifc_create<Ifc_Element_Type>,  // 652 IfcTubeBundleType
    ifc_create_none,  // 653 IfcTwoDirectionRepeatFactor (unsupported)
    ifc_create<Ifc_Type_Object>,  // 654 IfcTypeObject
    ifc_create<Ifc_Type_Product>,  // 655 IfcTypeProduct
    ifc_create<Ifc_Unit>,  // 656 IfcUnit
    ifc_create<Ifc_Element_Type>,  // 657 IfcUnitaryEquipmentType
    ifc_create<Ifc_Unit_Assignment>,  // 658 IfcUnitAssignment
    ifc_create<Ifc_Node>,  // 659 IfcUShapeProfileDef
    ifc_create<Ifc_Element_Type>,  // 660 IfcValveType
    ifc_create<Ifc_Representation_Item>,  // 661 IfcVector
    ifc_create<Ifc_Representation_Item>,  // 662 IfcVertex
    ifc_create_none,  // 663 IfcVertexBasedTextureMap (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 664 IfcVertexLoop
    ifc_create<Ifc_Representation_Item>,  // 665 IfcVertexPoint
    ifc_create<Ifc_Element_Type>,  // 666 IfcVibrationIsolatorType
    ifc_create_with_kind<Ifc_Virtual_Element, 22>,  // 667 IfcVirtualElement
    ifc_create_none,  // 668 IfcVirtualGridIntersection (unsupported)
    ifc_create_with_kind<Ifc_Wall, 1>,  // 669 IfcWall
    ifc_create_with_kind<Ifc_Wall_Standard_Case, 1>,  // 670 IfcWallStandardCase
    ifc_create<Ifc_Element_Type>,  // 671 IfcWallType
    ifc_create<Ifc_Element_Type>,  // 672 IfcWasteTerminalType
    ifc_create_none,  // 673 IfcWaterProperties (unsupported)
    ifc_create_with_kind<Ifc_Window, 4>,  // 674 IfcWindow
    ifc_create<Ifc_Window_Lining_Properties>,  // 675 IfcWindowLiningProperties
    ifc_create<Ifc_Window_Panel_Properties>,  // 676 IfcWindowPanelProperties
    ifc_create<Ifc_Door_Window_Style>,  // 677 IfcWindowStyle
    ifc_create_none,  // 678 IfcWorkControl (unsupported)
    ifc_create_none,  // 679 IfcWorkPlan (unsupported)
    ifc_create_none,  // 680 IfcWorkSchedule (unsupported)
    ifc_create<Ifc_Zone>,  // 681 IfcZone
    ifc_create<Ifc_Node>,  // 682 IfcZShapeProfileDef
    ifc_create_none,  // 683 Ost_Nowe_Obiekty
    ifc_create_none,  // 684 Ost_Pale
    ifc_create_none,  // 685 Ost_Plyty_Grube
    ifc_create_none,  // 686 Ost_Zlozone
    ifc_create_none,  // 687 Ost_Skladowe
    ifc_create_none,  // 688 Ost_Gridy
    ifc_create_none,  // 689 Ost_Pietra
    ifc_create_none,  // 690 Ost_Groups
    ifc_create_none,  // 691 Ost_Systems
    ifc_create_none,  // 692 Ost_Zones
    ifc_create_none,  // 693 Ost_Layers
    ifc_create_none,  // 694 Ost_Annotation
    ifc_create_none,  // 695 Ost_Proxy
    ifc_create_with_kind<Ifc_Actuator, 2>,  // 696 IfcActuator
    ifc_create<Ifc_Geometric_Representation_Item>,  // 697 IfcAdvancedBrep
    ifc_create<Ifc_Geometric_Representation_Item>,  // 698 IfcAdvancedBrepWithVoids
    ifc_create<Ifc_Representation_Item>,  // 699 IfcAdvancedFace
    ifc_create_with_kind<Ifc_Air_Terminal, 3>,  // 700 IfcAirTerminal
    ifc_create_with_kind<Ifc_Air_Terminal_Box, 3>,  // 701 IfcAirTerminalBox
    ifc_create_with_kind<Ifc_Air_To_Air_Heat_Recovery, 3>,  // 702 IfcAirToAirHeatRecovery
    ifc_create_with_kind<Ifc_Alarm, 11>,  // 703 IfcAlarm
    ifc_create_with_kind<Ifc_Audio_Visual_Appliance, 3>,  // 704 IfcAudioVisualAppliance
    ifc_create<Ifc_Element_Type>,  // 705 IfcAudioVisualApplianceType
    ifc_create_with_kind<Ifc_Beam_Standard_Case, 16>,  // 706 IfcBeamStandardCase
    ifc_create_with_kind<Ifc_Boiler, 3>,  // 707 IfcBoiler
    ifc_create_none,  // 708 IfcBoundaryCurve (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 709 IfcBSplineCurveWithKnots
    ifc_create_none,  // 710 IfcBSplineSurface (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 711 IfcBSplineSurfaceWithKnots
    ifc_create<Ifc_Element_Type>,  // 712 IfcBuildingElementPartType
    ifc_create<Ifc_Building_System>,  // 713 IfcBuildingSystem
    ifc_create_with_kind<Ifc_Burner, 3>,  // 714 IfcBurner
    ifc_create<Ifc_Element_Type>,  // 715 IfcBurnerType
    ifc_create_with_kind<Ifc_Cable_Carrier_Fitting, 11>,  // 716 IfcCableCarrierFitting
    ifc_create_with_kind<Ifc_Cable_Carrier_Segment, 11>,  // 717 IfcCableCarrierSegment
    ifc_create_with_kind<Ifc_Cable_Fitting, 11>,  // 718 IfcCableFitting
    ifc_create<Ifc_Element_Type>,  // 719 IfcCableFittingType
    ifc_create_with_kind<Ifc_Cable_Segment, 11>,  // 720 IfcCableSegment
    ifc_create_none,  // 721 IfcCartesianPointList (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 722 IfcCartesianPointList2D
    ifc_create<Ifc_Geometric_Representation_Item>,  // 723 IfcCartesianPointList3D
    ifc_create_with_kind<Ifc_Chiller, 3>,  // 724 IfcChiller
    ifc_create_with_kind<Ifc_Chimney, 2>,  // 725 IfcChimney
    ifc_create<Ifc_Element_Type>,  // 726 IfcChimneyType
    ifc_create_with_kind<Ifc_Element, 2>,  // 727 IfcCivilElement
    ifc_create<Ifc_Element_Type>,  // 728 IfcCivilElementType
    ifc_create_with_kind<Ifc_Coil, 3>,  // 729 IfcCoil
    ifc_create_none,  // 730 IfcColourRgbList (unsupported)
    ifc_create_with_kind<Ifc_Column_Standard_Case, 20>,  // 731 IfcColumnStandardCase
    ifc_create_with_kind<Ifc_Communications_Appliance, 3>,  // 732 IfcCommunicationsAppliance
    ifc_create<Ifc_Element_Type>,  // 733 IfcCommunicationsApplianceType
    ifc_create_none,  // 734 IfcComplexPropertyTemplate (unsupported)
    ifc_create_none,  // 735 IfcCompositeCurveOnSurface (unsupported)
    ifc_create_with_kind<Ifc_Compressor, 3>,  // 736 IfcCompressor
    ifc_create_with_kind<Ifc_Condenser, 3>,  // 737 IfcCondenser
    ifc_create_none,  // 738 IfcConnectionVolumeGeometry (unsupported)
    ifc_create_none,  // 739 IfcConstructionEquipmentResourceType (unsupported)
    ifc_create_none,  // 740 IfcConstructionMaterialResourceType (unsupported)
    ifc_create_none,  // 741 IfcConstructionProductResourceType (unsupported)
    ifc_create_none,  // 742 IfcConstructionResourceType (unsupported)
    ifc_create_none,  // 743 IfcContext (unsupported)
    ifc_create_with_kind<Ifc_Controller, 2>,  // 744 IfcController
    ifc_create_none,  // 745 IfcConversionBasedUnitWithOffset (unsupported)
    ifc_create_with_kind<Ifc_Cooled_Beam, 3>,  // 746 IfcCooledBeam
    ifc_create_with_kind<Ifc_Cooling_Tower, 3>,  // 747 IfcCoolingTower
    ifc_create_none,  // 748 IfcCoordinateOperation (unsupported)
    ifc_create_none,  // 749 IfcCoordinateReferenceSystem (unsupported)
    ifc_create_none,  // 750 IfcCrewResourceType (unsupported)
    ifc_create_none,  // 751 IfcCurveBoundedSurface (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 752 IfcCylindricalSurface
    ifc_create_with_kind<Ifc_Damper, 3>,  // 753 IfcDamper
    ifc_create<Ifc_Distribution_Circuit>,  // 754 IfcDistributionCircuit
    ifc_create<Ifc_Distribution_System>,  // 755 IfcDistributionSystem
    ifc_create_with_kind<Ifc_Door_Standard_Case, 5>,  // 756 IfcDoorStandardCase
    ifc_create<Ifc_Door_Type>,  // 757 IfcDoorType
    ifc_create_with_kind<Ifc_Duct_Fitting, 10>,  // 758 IfcDuctFitting
    ifc_create_with_kind<Ifc_Duct_Segment, 10>,  // 759 IfcDuctSegment
    ifc_create_with_kind<Ifc_Duct_Silencer, 10>,  // 760 IfcDuctSilencer
    ifc_create_with_kind<Ifc_Electric_Appliance, 11>,  // 761 IfcElectricAppliance
    ifc_create_with_kind<Ifc_Electric_Distribution_Board, 11>,  // 762 IfcElectricDistributionBoard
    ifc_create<Ifc_Element_Type>,  // 763 IfcElectricDistributionBoardType
    ifc_create_with_kind<Ifc_Electric_Flow_Storage_Device, 11>,  // 764 IfcElectricFlowStorageDevice
    ifc_create_with_kind<Ifc_Electric_Generator, 11>,  // 765 IfcElectricGenerator
    ifc_create_with_kind<Ifc_Electric_Motor, 11>,  // 766 IfcElectricMotor
    ifc_create_with_kind<Ifc_Electric_Time_Control, 11>,  // 767 IfcElectricTimeControl
    ifc_create<Ifc_Element_Type>,  // 768 IfcElementAssemblyType
    ifc_create_with_kind<Ifc_Engine, 3>,  // 769 IfcEngine
    ifc_create<Ifc_Element_Type>,  // 770 IfcEngineType
    ifc_create_with_kind<Ifc_Evaporative_Cooler, 3>,  // 771 IfcEvaporativeCooler
    ifc_create_with_kind<Ifc_Evaporator, 3>,  // 772 IfcEvaporator
    ifc_create_none,  // 773 IfcEvent (unsupported)
    ifc_create_none,  // 774 IfcEventTime (unsupported)
    ifc_create_none,  // 775 IfcEventType (unsupported)
    ifc_create_none,  // 776 IfcExtendedProperties (unsupported)
    ifc_create_none,  // 777 IfcExternalInformation (unsupported)
    ifc_create_none,  // 778 IfcExternalReferenceRelationship (unsupported)
    ifc_create_with_kind<Ifc_External_Spatial_Element, 2>,  // 779 IfcExternalSpatialElement
    ifc_create_none,  // 780 IfcExternalSpatialStructureElement (unsupported)
    ifc_create_none,  // 781 IfcExtrudedAreaSolidTapered (unsupported)
    ifc_create_with_kind<Ifc_Fan, 3>,  // 782 IfcFan
    ifc_create_with_kind<Ifc_Filter, 3>,  // 783 IfcFilter
    ifc_create_with_kind<Ifc_Fire_Suppression_Terminal, 3>,  // 784 IfcFireSuppressionTerminal
    ifc_create<Ifc_Geometric_Representation_Item>,  // 785 IfcFixedReferenceSweptAreaSolid
    ifc_create_with_kind<Ifc_Flow_Instrument, 2>,  // 786 IfcFlowInstrument
    ifc_create_with_kind<Ifc_Flow_Meter, 3>,  // 787 IfcFlowMeter
    ifc_create<Ifc_Element_Type>,  // 788 IfcFootingType
    ifc_create_with_kind<Ifc_Furniture, 9>,  // 789 IfcFurniture
    ifc_create_with_kind<Ifc_Element, 28>,  // 790 IfcGeographicElement
    ifc_create<Ifc_Element_Type>,  // 791 IfcGeographicElementType
    ifc_create_with_kind<Ifc_Heat_Exchanger, 3>,  // 792 IfcHeatExchanger
    ifc_create_with_kind<Ifc_Humidifier, 3>,  // 793 IfcHumidifier
    ifc_create_none,  // 794 IfcIndexedColourMap (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 795 IfcIndexedPolyCurve
    ifc_create<Ifc_Geometric_Representation_Item>,  // 796 IfcIndexedPolygonalFace
    ifc_create<Ifc_Geometric_Representation_Item>,  // 797 IfcIndexedPolygonalFaceWithVoids
    ifc_create_none,  // 798 IfcIndexedTextureMap (unsupported)
    ifc_create_none,  // 799 IfcIndexedTriangleTextureMap (unsupported)
    ifc_create_with_kind<Ifc_Interceptor, 3>,  // 800 IfcInterceptor
    ifc_create<Ifc_Element_Type>,  // 801 IfcInterceptorType
    ifc_create_none,  // 802 IfcIntersectionCurve (unsupported)
    ifc_create_with_kind<Ifc_Junction_Box, 3>,  // 803 IfcJunctionBox
    ifc_create_none,  // 804 IfcLaborResourceType (unsupported)
    ifc_create_none,  // 805 IfcLagTime (unsupported)
    ifc_create_with_kind<Ifc_Lamp, 11>,  // 806 IfcLamp
    ifc_create_with_kind<Ifc_Light_Fixture, 11>,  // 807 IfcLightFixture
    ifc_create_none,  // 808 IfcMapConversion (unsupported)
    ifc_create_none,  // 809 IfcMaterialConstituent (unsupported)
    ifc_create_none,  // 810 IfcMaterialConstituentSet (unsupported)
    ifc_create_none,  // 811 IfcMaterialDefinition (unsupported)
    ifc_create<Ifc_Material_Layer_With_Offsets>,  // 812 IfcMaterialLayerWithOffsets
    ifc_create<Ifc_Material_Profile>,  // 813 IfcMaterialProfile
    ifc_create<Ifc_Material_Profile_Set>,  // 814 IfcMaterialProfileSet
    ifc_create<Ifc_Material_Profile_Set_Usage>,  // 815 IfcMaterialProfileSetUsage
    ifc_create_none,  // 816 IfcMaterialProfileSetUsageTapering (unsupported)
    ifc_create_none,  // 817 IfcMaterialProfileWithOffsets (unsupported)
    ifc_create_none,  // 818 IfcMaterialRelationship (unsupported)
    ifc_create_none,  // 819 IfcMaterialUsageDefinition (unsupported)
    ifc_create_with_kind<Ifc_Medical_Device, 3>,  // 820 IfcMedicalDevice
    ifc_create<Ifc_Element_Type>,  // 821 IfcMedicalDeviceType
    ifc_create_with_kind<Ifc_Member_Standard_Case, 3>,  // 822 IfcMemberStandardCase
    ifc_create_none,  // 823 IfcMirroredProfileDef (unsupported)
    ifc_create_with_kind<Ifc_Motor_Connection, 3>,  // 824 IfcMotorConnection
    ifc_create_with_kind<Ifc_Opening_Standard_Case, 2>,  // 825 IfcOpeningStandardCase
    ifc_create_none,  // 826 IfcOuterBoundaryCurve (unsupported)
    ifc_create_with_kind<Ifc_Outlet, 3>,  // 827 IfcOutlet
    ifc_create_none,  // 828 IfcPcurve (unsupported)
    ifc_create<Ifc_Element_Type>,  // 829 IfcPileType
    ifc_create_with_kind<Ifc_Pipe_Fitting, 15>,  // 830 IfcPipeFitting
    ifc_create_with_kind<Ifc_Pipe_Segment, 15>,  // 831 IfcPipeSegment
    ifc_create_with_kind<Ifc_Plate_Standard_Case, 19>,  // 832 IfcPlateStandardCase
    ifc_create<Ifc_Geometric_Representation_Item>,  // 833 IfcPolygonalFaceSet
    ifc_create_none,  // 834 IfcPreDefinedProperties (unsupported)
    ifc_create_none,  // 835 IfcPreDefinedPropertySet (unsupported)
    ifc_create_none,  // 836 IfcPresentationItem (unsupported)
    ifc_create_none,  // 837 IfcProcedureType (unsupported)
    ifc_create_none,  // 838 IfcProjectedCRS (unsupported)
    ifc_create_none,  // 839 IfcProjectLibrary (unsupported)
    ifc_create_none,  // 840 IfcPropertyAbstraction (unsupported)
    ifc_create_none,  // 841 IfcPropertySetTemplate (unsupported)
    ifc_create_none,  // 842 IfcPropertyTemplate (unsupported)
    ifc_create_none,  // 843 IfcPropertyTemplateDefinition (unsupported)
    ifc_create_with_kind<Ifc_Protective_Device, 11>,  // 844 IfcProtectiveDevice
    ifc_create_with_kind<Ifc_Protective_Device_Tripping_Unit, 2>,  // 845 IfcProtectiveDeviceTrippingUnit
    ifc_create<Ifc_Element_Type>,  // 846 IfcProtectiveDeviceTrippingUnitType
    ifc_create_with_kind<Ifc_Pump, 3>,  // 847 IfcPump
    ifc_create_none,  // 848 IfcQuantitySet (unsupported)
    ifc_create<Ifc_Element_Type>,  // 849 IfcRampType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 850 IfcRationalBSplineCurveWithKnots
    ifc_create<Ifc_Geometric_Representation_Item>,  // 851 IfcRationalBSplineSurfaceWithKnots
    ifc_create_none,  // 852 IfcRecurrencePattern (unsupported)
    ifc_create_none,  // 853 IfcReference (unsupported)
    ifc_create<Ifc_Reinforcing_Bar_Type>,  // 854 IfcReinforcingBarType
    ifc_create<Ifc_Element_Type>,  // 855 IfcReinforcingElementType
    ifc_create<Ifc_Reinforcing_Mesh_Type>,  // 856 IfcReinforcingMeshType
    ifc_create_none,  // 857 IfcRelAssignsToGroupByFactor (unsupported)
    ifc_create_none,  // 858 IfcRelDeclares (unsupported)
    ifc_create_none,  // 859 IfcRelDefinesByObject (unsupported)
    ifc_create_none,  // 860 IfcRelDefinesByTemplate (unsupported)
    ifc_create_none,  // 861 IfcRelInterferesElements (unsupported)
    ifc_create_none,  // 862 IfcRelSpaceBoundary1stLevel (unsupported)
    ifc_create_none,  // 863 IfcRelSpaceBoundary2ndLevel (unsupported)
    ifc_create_none,  // 864 IfcReparametrisedCompositeCurveSegment (unsupported)
    ifc_create_none,  // 865 IfcResourceApprovalRelationship (unsupported)
    ifc_create_none,  // 866 IfcResourceConstraintRelationship (unsupported)
    ifc_create_none,  // 867 IfcResourceLevelRelationship (unsupported)
    ifc_create_none,  // 868 IfcResourceTime (unsupported)
    ifc_create_none,  // 869 IfcRevolvedAreaSolidTapered (unsupported)
    ifc_create<Ifc_Element_Type>,  // 870 IfcRoofType
    ifc_create_with_kind<Ifc_Sanitary_Terminal, 15>,  // 871 IfcSanitaryTerminal
    ifc_create_none,  // 872 IfcSchedulingTime (unsupported)
    ifc_create_none,  // 873 IfcSeamCurve (unsupported)
    ifc_create_with_kind<Ifc_Sensor, 2>,  // 874 IfcSensor
    ifc_create_with_kind<Ifc_Shading_Device, 2>,  // 875 IfcShadingDevice
    ifc_create<Ifc_Element_Type>,  // 876 IfcShadingDeviceType
    ifc_create_none,  // 877 IfcSimplePropertyTemplate (unsupported)
    ifc_create_with_kind<Ifc_Slab_Elemented_Case, 2>,  // 878 IfcSlabElementedCase
    ifc_create_with_kind<Ifc_Slab_Standard_Case, 2>,  // 879 IfcSlabStandardCase
    ifc_create_with_kind<Ifc_Solar_Device, 11>,  // 880 IfcSolarDevice
    ifc_create<Ifc_Element_Type>,  // 881 IfcSolarDeviceType
    ifc_create_with_kind<Ifc_Space_Heater, 3>,  // 882 IfcSpaceHeater
    ifc_create_none,  // 883 IfcSpatialElement (unsupported)
    ifc_create<Ifc_Element_Type>,  // 884 IfcSpatialElementType
    ifc_create_with_kind<Ifc_Spatial_Zone, 2>,  // 885 IfcSpatialZone
    ifc_create<Ifc_Element_Type>,  // 886 IfcSpatialZoneType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 887 IfcSphericalSurface
    ifc_create_with_kind<Ifc_Stack_Terminal, 3>,  // 888 IfcStackTerminal
    ifc_create<Ifc_Element_Type>,  // 889 IfcStairType
    ifc_create_none,  // 890 IfcStructuralCurveAction (unsupported)
    ifc_create_none,  // 891 IfcStructuralCurveReaction (unsupported)
    ifc_create_none,  // 892 IfcStructuralLoadCase (unsupported)
    ifc_create_none,  // 893 IfcStructuralLoadConfiguration (unsupported)
    ifc_create_none,  // 894 IfcStructuralLoadOrResult (unsupported)
    ifc_create_none,  // 895 IfcStructuralLoadSingleDisplacementDistortion (unsupported)
    ifc_create_none,  // 896 IfcStructuralSurfaceAction (unsupported)
    ifc_create_none,  // 897 IfcStructuralSurfaceReaction (unsupported)
    ifc_create_none,  // 898 IfcSubContractResourceType (unsupported)
    ifc_create_none,  // 899 IfcSurfaceCurve (unsupported)
    ifc_create_with_kind<Ifc_Element, 2>,  // 900 IfcSurfaceFeature
    ifc_create_none,  // 901 IfcSurfaceReinforcementArea (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 902 IfcSweptDiskSolidPolygonal
    ifc_create_with_kind<Ifc_Switching_Device, 11>,  // 903 IfcSwitchingDevice
    ifc_create_with_kind<Ifc_System_Furniture_Element, 9>,  // 904 IfcSystemFurnitureElement
    ifc_create_none,  // 905 IfcTableColumn (unsupported)
    ifc_create_with_kind<Ifc_Tank, 15>,  // 906 IfcTank
    ifc_create_none,  // 907 IfcTaskTime (unsupported)
    ifc_create_none,  // 908 IfcTaskTimeRecurring (unsupported)
    ifc_create_none,  // 909 IfcTaskType (unsupported)
    ifc_create<Ifc_Element_Type>,  // 910 IfcTendonAnchorType
    ifc_create<Ifc_Tendon_Type>,  // 911 IfcTendonType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 912 IfcTessellatedFaceSet
    ifc_create<Ifc_Geometric_Representation_Item>,  // 913 IfcTessellatedItem
    ifc_create_none,  // 914 IfcTextureVertexList (unsupported)
    ifc_create_none,  // 915 IfcTimePeriod (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 916 IfcToroidalSurface
    ifc_create_with_kind<Ifc_Transformer, 11>,  // 917 IfcTransformer
    ifc_create<Ifc_Geometric_Representation_Item>,  // 918 IfcTriangulatedFaceSet
    ifc_create_with_kind<Ifc_Tube_Bundle, 3>,  // 919 IfcTubeBundle
    ifc_create_none,  // 920 IfcTypeProcess (unsupported)
    ifc_create_none,  // 921 IfcTypeResource (unsupported)
    ifc_create_with_kind<Ifc_Unitary_Control_Element, 2>,  // 922 IfcUnitaryControlElement
    ifc_create<Ifc_Element_Type>,  // 923 IfcUnitaryControlElementType
    ifc_create_with_kind<Ifc_Unitary_Equipment, 3>,  // 924 IfcUnitaryEquipment
    ifc_create_with_kind<Ifc_Valve, 15>,  // 925 IfcValve
    ifc_create_with_kind<Ifc_Element_Component, 3>,  // 926 IfcVibrationIsolator
    ifc_create_with_kind<Ifc_Opening_Element, 2>,  // 927 IfcVoidingFeature
    ifc_create_with_kind<Ifc_Wall_Elemented_Case, 1>,  // 928 IfcWallElementedCase
    ifc_create_with_kind<Ifc_Waste_Terminal, 15>,  // 929 IfcWasteTerminal
    ifc_create_with_kind<Ifc_Window_Standard_Case, 4>,  // 930 IfcWindowStandardCase
    ifc_create<Ifc_Window_Type>,  // 931 IfcWindowType
    ifc_create_none,  // 932 IfcWorkCalendar (unsupported)
    ifc_create_none,  // 933 IfcWorkTime (unsupported)
    ifc_create_none,  // 934 IfcOstPropertySet (unsupported)
    ifc_create_none,  // 935 Ost_Elementy
    ifc_create_none,  // 936 Ost_Nieumieszczone
    ifc_create_with_kind<Ifc_Alignment, 27>,  // 937 IfcAlignment
    ifc_create_with_kind<Ifc_Alignment_Layout, 27>,  // 938 IfcAlignmentCant
    ifc_create_none,  // 939 IfcAlignmentCantSegment (unsupported)
    ifc_create_with_kind<Ifc_Alignment_Layout, 27>,  // 940 IfcAlignmentHorizontal
    ifc_create_none,  // 941 IfcAlignmentHorizontalSegment (unsupported)
    ifc_create_none,  // 942 IfcAlignmentParameterSegment
    ifc_create_with_kind<Ifc_Alignment_Segment, 27>,  // 943 IfcAlignmentSegment
    ifc_create_with_kind<Ifc_Alignment_Layout, 27>,  // 944 IfcAlignmentVertical
    ifc_create_none,  // 945 IfcAlignmentVerticalSegment (unsupported)
    ifc_create<Ifc_Representation_Item>,  // 946 IfcAxis2PlacementLinear
    ifc_create_with_kind<Ifc_Building_Element, 3>,  // 947 IfcBearing
    ifc_create<Ifc_Element_Type>,  // 948 IfcBearingType
    ifc_create_with_kind<Ifc_Element, 24>,  // 949 IfcBorehole
    ifc_create_with_kind<Ifc_Facility, 2>,  // 950 IfcBridge
    ifc_create_with_kind<Ifc_Facility_Part, 2>,  // 951 IfcBridgePart
    ifc_create_with_kind<Ifc_Building_Element, 0>,  // 952 IfcBuiltElement
    ifc_create<Ifc_Element_Type>,  // 953 IfcBuiltElementType
    ifc_create<Ifc_Building_System>,  // 954 IfcBuiltSystem
    ifc_create_with_kind<Ifc_Building_Element, 18>,  // 955 IfcCaissonFoundation
    ifc_create<Ifc_Element_Type>,  // 956 IfcCaissonFoundationType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 957 IfcClothoid
    ifc_create_with_kind<Ifc_Flow_Segment, 3>,  // 958 IfcConveyorSegment
    ifc_create<Ifc_Element_Type>,  // 959 IfcConveyorSegmentType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 960 IfcCosineSpiral
    ifc_create_with_kind<Ifc_Building_Element, 25>,  // 961 IfcCourse
    ifc_create<Ifc_Element_Type>,  // 962 IfcCourseType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 963 IfcCurveSegment
    ifc_create_with_kind<Ifc_Building_Element, 18>,  // 964 IfcDeepFoundation
    ifc_create<Ifc_Element_Type>,  // 965 IfcDeepFoundationType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 966 IfcDirectrixCurveSweptAreaSolid
    ifc_create<Ifc_Geometric_Representation_Item>,  // 967 IfcDirectrixDerivedReferenceSweptAreaSolid
    ifc_create_with_kind<Ifc_Flow_Controller, 11>,  // 968 IfcDistributionBoard
    ifc_create<Ifc_Element_Type>,  // 969 IfcDistributionBoardType
    ifc_create_with_kind<Ifc_Opening_Element, 23>,  // 970 IfcEarthworksCut
    ifc_create_with_kind<Ifc_Building_Element, 23>,  // 971 IfcEarthworksElement
    ifc_create_with_kind<Ifc_Building_Element, 23>,  // 972 IfcEarthworksFill
    ifc_create_with_kind<Ifc_Flow_Treatment_Device, 11>,  // 973 IfcElectricFlowTreatmentDevice
    ifc_create<Ifc_Element_Type>,  // 974 IfcElectricFlowTreatmentDeviceType
    ifc_create_with_kind<Ifc_Facility, 2>,  // 975 IfcFacility
    ifc_create_with_kind<Ifc_Facility_Part, 2>,  // 976 IfcFacilityPart
    ifc_create_with_kind<Ifc_Facility_Part, 2>,  // 977 IfcFacilityPartCommon
    ifc_create_none,  // 978 IfcGeographicCRS (unsupported)
    ifc_create_with_kind<Ifc_Element, 24>,  // 979 IfcGeomodel
    ifc_create_with_kind<Ifc_Element, 24>,  // 980 IfcGeoslice
    ifc_create_none,  // 981 IfcGeotechnicalAssembly
    ifc_create_none,  // 982 IfcGeotechnicalElement
    ifc_create_with_kind<Ifc_Element, 24>,  // 983 IfcGeotechnicalStratum
    ifc_create<Ifc_Geometric_Representation_Item>,  // 984 IfcGradientCurve
    ifc_create_with_kind<Ifc_Element_Component, 19>,  // 985 IfcImpactProtectionDevice
    ifc_create<Ifc_Element_Type>,  // 986 IfcImpactProtectionDeviceType
    ifc_create_none,  // 987 IfcIndexedPolygonalTextureMap (unsupported)
    ifc_create_with_kind<Ifc_Building_Element, 25>,  // 988 IfcKerb
    ifc_create<Ifc_Element_Type>,  // 989 IfcKerbType
    ifc_create_with_kind<Ifc_Product, 27>,  // 990 IfcLinearElement
    ifc_create<Ifc_Object_Placement>,  // 991 IfcLinearPlacement
    ifc_create_with_kind<Ifc_Product, 27>,  // 992 IfcLinearPositioningElement
    ifc_create_with_kind<Ifc_Flow_Terminal, 15>,  // 993 IfcLiquidTerminal
    ifc_create<Ifc_Element_Type>,  // 994 IfcLiquidTerminalType
    ifc_create_none,  // 995 IfcMapConversionScaled (unsupported)
    ifc_create_with_kind<Ifc_Facility, 2>,  // 996 IfcMarineFacility
    ifc_create_with_kind<Ifc_Facility_Part, 2>,  // 997 IfcMarinePart
    ifc_create_with_kind<Ifc_Flow_Terminal, 11>,  // 998 IfcMobileTelecommunicationsAppliance
    ifc_create<Ifc_Element_Type>,  // 999 IfcMobileTelecommunicationsApplianceType
    ifc_create_with_kind<Ifc_Building_Element, 2>,  // 1000 IfcMooringDevice
    ifc_create<Ifc_Element_Type>,  // 1001 IfcMooringDeviceType
    ifc_create_with_kind<Ifc_Building_Element, 2>,  // 1002 IfcNavigationElement
    ifc_create<Ifc_Element_Type>,  // 1003 IfcNavigationElementType
    ifc_create_none,  // 1004 IfcOffsetCurve
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1005 IfcOffsetCurveByDistances
    ifc_create<Ifc_Node>,  // 1006 IfcOpenCrossProfileDef
    ifc_create_with_kind<Ifc_Building_Element, 25>,  // 1007 IfcPavement
    ifc_create<Ifc_Element_Type>,  // 1008 IfcPavementType
    ifc_create<Ifc_Representation_Item>,  // 1009 IfcPointByDistanceExpression
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1010 IfcPolynomialCurve
    ifc_create_none,  // 1011 IfcPositioningElement
    ifc_create_none,  // 1012 IfcQuantityNumber (unsupported)
    ifc_create_with_kind<Ifc_Building_Element, 26>,  // 1013 IfcRail
    ifc_create<Ifc_Element_Type>,  // 1014 IfcRailType
    ifc_create_with_kind<Ifc_Facility, 2>,  // 1015 IfcRailway
    ifc_create_with_kind<Ifc_Facility_Part, 2>,  // 1016 IfcRailwayPart
    ifc_create_with_kind<Ifc_Referent, 27>,  // 1017 IfcReferent
    ifc_create_with_kind<Ifc_Building_Element, 23>,  // 1018 IfcReinforcedSoil
    ifc_create_none,  // 1019 IfcRelAdheresToElement (unsupported)
    ifc_create_none,  // 1020 IfcRelAssociatesProfileDef (unsupported)
    ifc_create_none,  // 1021 IfcRelPositions (unsupported)
    ifc_create_none,  // 1022 IfcRigidOperation (unsupported)
    ifc_create_with_kind<Ifc_Facility, 2>,  // 1023 IfcRoad
    ifc_create_with_kind<Ifc_Facility_Part, 2>,  // 1024 IfcRoadPart
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1025 IfcSecondOrderPolynomialSpiral
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1026 IfcSectionedSolid
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1027 IfcSectionedSolidHorizontal
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1028 IfcSectionedSurface
    ifc_create_none,  // 1029 IfcSegment
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1030 IfcSegmentedReferenceCurve
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1031 IfcSeventhOrderPolynomialSpiral
    ifc_create_with_kind<Ifc_Element_Component, 2>,  // 1032 IfcSign
    ifc_create<Ifc_Element_Type>,  // 1033 IfcSignType
    ifc_create_with_kind<Ifc_Flow_Terminal, 11>,  // 1034 IfcSignal
    ifc_create<Ifc_Element_Type>,  // 1035 IfcSignalType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1036 IfcSineSpiral
    ifc_create_none,  // 1037 IfcSpiral
    ifc_create_with_kind<Ifc_Reinforcing_Element, 17>,  // 1038 IfcTendonConduit
    ifc_create<Ifc_Element_Type>,  // 1039 IfcTendonConduitType
    ifc_create_none,  // 1040 IfcTextureCoordinateIndices (unsupported)
    ifc_create_none,  // 1041 IfcTextureCoordinateIndicesWithVoids (unsupported)
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1042 IfcThirdOrderPolynomialSpiral
    ifc_create_with_kind<Ifc_Building_Element, 26>,  // 1043 IfcTrackElement
    ifc_create<Ifc_Element_Type>,  // 1044 IfcTrackElementType
    ifc_create_none,  // 1045 IfcTransportationDevice
    ifc_create_none,  // 1046 IfcTransportationDeviceType
    ifc_create<Ifc_Geometric_Representation_Item>,  // 1047 IfcTriangulatedIrregularNetwork
    ifc_create_with_kind<Ifc_Element, 8>,  // 1048 IfcVehicle
    ifc_create<Ifc_Element_Type>,  // 1049 IfcVehicleType
    ifc_create_with_kind<Ifc_Element_Component, 3>,  // 1050 IfcVibrationDamper
    ifc_create<Ifc_Element_Type>,  // 1051 IfcVibrationDamperType
    ifc_create_none,  // 1052 IfcWellKnownText (unsupported)
    ifc_create_none,  // 1053 Ost_Ziemne
    ifc_create_none,  // 1054 Ost_Geotechnika
    ifc_create_none,  // 1055 Ost_Nawierzchnie
    ifc_create_none,  // 1056 Ost_Tory
    ifc_create_none,  // 1057 Ost_Pozycjonowanie
    ifc_create_none,  // 1058 Ost_Geograficzne
};

const Ifc_Dispatch_Counts ifc_dispatch_counts = {564, 3, 17, 77, 398};

const int32_t ifc_made_ahead_types[] = {
    ifc_type::IfcAxis1Placement,
    ifc_type::IfcAxis2Placement2D,
    ifc_type::IfcAxis2Placement3D,
    ifc_type::IfcCartesianPoint,
    ifc_type::IfcClosedShell,
    ifc_type::IfcConnectedFaceSet,
    ifc_type::IfcDirection,
    ifc_type::IfcFace,
    ifc_type::IfcFaceBound,
    ifc_type::IfcFaceOuterBound,
    ifc_type::IfcFacetedBrep,
    ifc_type::IfcLocalPlacement,
    ifc_type::IfcOpenShell,
    ifc_type::IfcPolyline,
    ifc_type::IfcPolyLoop,
    ifc_type::IfcProductDefinitionShape,
    ifc_type::IfcPropertySingleValue,
    ifc_type::IfcQuantityArea,
    ifc_type::IfcQuantityCount,
    ifc_type::IfcQuantityLength,
    ifc_type::IfcQuantityTime,
    ifc_type::IfcQuantityVolume,
    ifc_type::IfcQuantityWeight,
    ifc_type::IfcShapeRepresentation,
};
const size_t ifc_made_ahead_type_count = 24;
