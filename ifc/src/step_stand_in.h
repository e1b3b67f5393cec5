#pragma once
// Stand-in for the record parser, entity store, renumbering and text pool of the step branch,
// with the names that branch gives them; removed once it lands.

#include <cstddef>
#include <cstdint>
#include <string>

class Ifc_Buffered_File;

struct Step_Entity {
  std::uint32_t new_id = 0;
  std::uint32_t file_id = 0;
  std::int32_t type_id = 0;
};

// Reading thread: decodes the string after an opening "'" and pools it.
const char16_t* step_decode_string(Ifc_Buffered_File& input);
// Reading thread: a new empty record from the record pool.
Step_Entity* step_entity_new();
// Parser threads: parses an assembled instance record into `entity`; false when it cannot be.
bool step_parse_record_text(const std::string& text, Step_Entity* entity);
// Parser threads, under the store lock: slot `id` of the store := entity.
void step_store_set(std::uint32_t id, Step_Entity* entity);

void step_id_renumber_init();
void step_id_renumber_free();

std::size_t step_store_count();
Step_Entity* step_store_at(std::size_t id);
void release_step_entities();
