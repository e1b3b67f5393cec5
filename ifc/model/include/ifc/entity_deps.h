#pragma once
// The one place where the entity classes take their lower layers from: the generic tree and
// pointer vector, hashes, the STEP entity store with its accessors, renumbering, the type table
// and the text pool.
#include "foundation/dptr_vct.h"
#include "foundation/hash.h"
#include "foundation/smp_tree.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_strings.h"
#include "math/vector3.h"
#include "ifc/step_access.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
