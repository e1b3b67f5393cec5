#pragma once
// The one place where the entity classes take their lower layers from: the generic tree and
// pointer vector, the STEP entity store with its accessors, renumbering, type table and text pool.
#include "ifc/pending/dptr_vct.h"
#include "ifc/pending/ifc_strings.h"
#include "ifc/pending/smp_tree.h"
#include "ifc/pending/step_entity.h"
#include "ifc/pending/vector3d.h"
