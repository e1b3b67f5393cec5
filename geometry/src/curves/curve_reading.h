#pragma once
// Attribute reading shared by the curve classes.
#include <cstdint>

#include "ifc/entity_deps.h"

// A sense flag (SenseAgreement, SameSense): true for any value but an explicit false, so the
// logical unknown and an absent attribute read as true.
bool curve_read_sense(const Step_Entity* record, uint32_t i);
