#include "curve_reading.h"

#include "ifc/step_access.h"

bool curve_read_sense(const Step_Entity* record, uint32_t i) {
  const Step_Param& p = step_param_at(record, int(i));
  bool logical = p.kind() == step_kind_enum || p.kind() == step_kind_logical;
  return !(logical && step_param_bool(record, int(i)) == 0);
}
