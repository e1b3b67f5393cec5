#pragma once
// Every entity class the factory can create.
#include "ifc/ifc_alignment.h"
#include "ifc/ifc_elements.h"
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_materials.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_type_objects.h"
#include "ifc/ifc_units.h"
