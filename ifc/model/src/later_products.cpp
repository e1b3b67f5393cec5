// generated from the IFC EXPRESS schemas and ifc/model/gen/entity_factory.tsv by ifc/model/gen/gen_later_products.py, do not edit
#include "later_products.h"

#include "ifc/ifc_schema_ids.h"

using B = Tree_Ost_Building_Node;

// The products the later schema brought, and those of the older one it kept that the
// factory did not make before: the category each is filed under (over the older table).
const Later_Filing later_product_filings[] = {
    {ifc_type::IfcAlignment, B::Ost_Pozycjonowanie},
    {ifc_type::IfcBearing, B::Ost_Pozostale},
    {ifc_type::IfcBorehole, B::Ost_Geotechnika},
    {ifc_type::IfcBuiltElement, B::Ost_Building_Element_Part},
    {ifc_type::IfcCaissonFoundation, B::Ost_Pale},
    {ifc_type::IfcCivilElement, B::Ost_Pozostale},
    {ifc_type::IfcConveyorSegment, B::Ost_Pozostale},
    {ifc_type::IfcCourse, B::Ost_Nawierzchnie},
    {ifc_type::IfcDeepFoundation, B::Ost_Pale},
    {ifc_type::IfcDistributionBoard, B::Ost_Pozostale},
    {ifc_type::IfcEarthworksElement, B::Ost_Ziemne},
    {ifc_type::IfcEarthworksFill, B::Ost_Ziemne},
    {ifc_type::IfcElectricFlowTreatmentDevice, B::Ost_Pozostale},
    {ifc_type::IfcFeatureElementAddition, B::Ost_Pozostale},
    {ifc_type::IfcGeographicElement, B::Ost_Geograficzne},
    {ifc_type::IfcGeomodel, B::Ost_Geotechnika},
    {ifc_type::IfcGeoslice, B::Ost_Geotechnika},
    {ifc_type::IfcGeotechnicalStratum, B::Ost_Geotechnika},
    {ifc_type::IfcImpactProtectionDevice, B::Ost_Schody},
    {ifc_type::IfcKerb, B::Ost_Nawierzchnie},
    {ifc_type::IfcLinearElement, B::Ost_Pozycjonowanie},
    {ifc_type::IfcLinearPositioningElement, B::Ost_Pozycjonowanie},
    {ifc_type::IfcLiquidTerminal, B::Ost_Pozostale},
    {ifc_type::IfcMobileTelecommunicationsAppliance, B::Ost_Pozostale},
    {ifc_type::IfcMooringDevice, B::Ost_Pozostale},
    {ifc_type::IfcNavigationElement, B::Ost_Pozostale},
    {ifc_type::IfcPavement, B::Ost_Nawierzchnie},
    {ifc_type::IfcProjectionElement, B::Ost_Pozostale},
    {ifc_type::IfcRail, B::Ost_Tory},
    {ifc_type::IfcReferent, B::Ost_Pozycjonowanie},
    {ifc_type::IfcReinforcedSoil, B::Ost_Ziemne},
    {ifc_type::IfcSign, B::Ost_Pozostale},
    {ifc_type::IfcSignal, B::Ost_Pozostale},
    {ifc_type::IfcSurfaceFeature, B::Ost_Pozostale},
    {ifc_type::IfcTendonConduit, B::Ost_Zbrojenie},
    {ifc_type::IfcTrackElement, B::Ost_Tory},
    {ifc_type::IfcVehicle, B::Ost_Pozostale},
    {ifc_type::IfcVibrationDamper, B::Ost_Pozostale},
    {ifc_type::IfcVibrationIsolator, B::Ost_Pozostale},
};
const size_t later_product_filing_count = 39;

// The type objects of the later families and the kind they give.
const Later_Type_Kind later_type_kinds[] = {
    {ifc_type::IfcCourseType, 25},
    {ifc_type::IfcGeographicElementType, 28},
    {ifc_type::IfcKerbType, 25},
    {ifc_type::IfcPavementType, 25},
    {ifc_type::IfcRailType, 26},
    {ifc_type::IfcTrackElementType, 26},
};
const size_t later_type_kind_count = 6;

// Entities of the older schema first made by gen_later_products.py: IfcCivilElement IfcFeatureElementAddition IfcFeatureElementSubtraction IfcGeographicElement IfcGeographicElementType IfcProjectionElement IfcSurfaceFeature IfcVibrationIsolator IfcVibrationIsolatorType IfcVoidingFeature
