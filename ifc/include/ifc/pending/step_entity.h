#pragma once
// Stand-in for the STEP entity store, renumbering and type table of the step branch
// (removed on merge). Only what the entity classes and their tests use.
#include <cstdint>
#include <string>

struct Step_Param {
  uint32_t kind = 0;
  uint32_t count = 0;
  union {
    int32_t i;
    double d;
    const char16_t* text;
    uint8_t b;
    const Step_Param* list;
  };
  Step_Param() : d(0) {}
};

struct Step_Entity {
  uint32_t new_id = 0;
  uint32_t file_id = 0;
  int32_t type_id = 0;
  const Step_Param* params = nullptr;
  uint32_t param_count = 0;
};

uint32_t step_param_count(const Step_Entity* e);
const Step_Param* step_param_at(const Step_Entity* e, uint32_t i);
bool step_param_present(const Step_Entity* e, uint32_t i);
int32_t step_param_int(const Step_Entity* e, uint32_t i);
double step_param_real(const Step_Entity* e, uint32_t i);
bool step_param_optional_real(const Step_Entity* e, uint32_t i, double* value);
uint8_t step_param_bool(const Step_Entity* e, uint32_t i);
int32_t step_param_enum(const Step_Entity* e, uint32_t i);
int32_t step_param_enum_or_default(const Step_Entity* e, uint32_t i);
const char16_t* step_param_text(const Step_Entity* e, uint32_t i);
int32_t step_param_ref_id(const Step_Entity* e, uint32_t i);
Step_Entity* step_param_entity(const Step_Entity* e, uint32_t i);
uint32_t step_param_list_size(const Step_Entity* e, uint32_t i);
int32_t step_param_list_ref(const Step_Entity* e, uint32_t i, uint32_t j);
Step_Entity* step_param_list_entity(const Step_Entity* e, uint32_t i, uint32_t j);

// The process-wide store: slot i holds the record whose new id is i.
uint32_t step_store_count();
Step_Entity* step_store_at(uint32_t i);
void step_store_set(uint32_t i, Step_Entity* e);
void step_store_reset();

uint32_t step_id_new();
uint32_t step_id_renumber(uint32_t old_id);
void step_id_renumber_start(uint32_t n);
void step_id_renumber_init();

const char* ifc_type_name(int32_t type_id);
std::u16string ifc_type_caption(int32_t type_id);
