#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_node.h"
#include "prepared_objects_access.h"

const char16_t* ifc_intern(const char16_t* text) {
  // Threads making objects ahead share the pool under a lock, and so does the build's thread
  // while they run.
  if (Making_Ahead* making = Making_Ahead::here()) return making->intern(text);
  if (Prepared_Objects* session = prepared_session(); session && prepared_rounds_running(*session))
    return prepared_intern(*session, text);
  Ifc_Strings* pool = ifc_current_strings();
  // Without a current pool there is nowhere to keep a copy; the object reads as empty.
  return pool ? pool->intern(text) : Ifc_Strings::empty_text();
}

const char16_t* ifc_read_text(const Step_Entity* record, uint32_t i) {
  return ifc_intern(step_param_text(record, i));
}

int32_t ifc_read_enum(const Step_Entity* record, uint32_t i) { return step_param_enum(record, i); }

int32_t ifc_read_enum_or_default(const Step_Entity* record, uint32_t i) {
  return step_param_enum_or_default(record, i);
}

double ifc_read_real(const Step_Entity* record, uint32_t i) { return step_param_real(record, i); }

Opt_Double ifc_read_opt_real(const Step_Entity* record, uint32_t i) {
  Opt_Double v;
  if (step_param_present(record, i)) {
    v.set = 1;
    v.value = step_param_real(record, i);
  }
  return v;
}

Opt_Double ifc_read_plain_real(const Step_Entity* record, uint32_t i) {
  Opt_Real_Value r = step_param_optional_real(record, int(i));
  Opt_Double v;
  v.set = r.present ? 1 : 0;
  v.value = r.present ? r.value : 0.0;
  return v;
}

int32_t ifc_read_int(const Step_Entity* record, uint32_t i) { return step_param_int(record, i); }
uint8_t ifc_read_bool(const Step_Entity* record, uint32_t i) { return step_param_bool(record, i); }

void ifc_read_object_list(const Step_Entity* record, uint32_t i, Dptr_vct<Ifc_Node*>& out,
                          bool by_id, bool keep_null) {
  uint32_t n = step_param_list_size(record, i);
  out.reserve(out.count() + n);
  for (uint32_t j = 0; j < n; ++j) {
    Ifc_Node* o = by_id ? ifc_object_of_id(step_param_list_ref(record, i, j))
                        : ifc_get_or_create(step_param_list_entity(record, i, j));
    if (o || keep_null) out.add(o);
  }
}
