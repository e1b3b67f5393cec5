// The process-wide STEP entity store: records by new id, the record pool and the parameter arena.
// One file is read at a time. While it is read, the reading thread takes records from the pool and
// the parser threads set store slots and allocate parameter arrays (both locked); afterwards the
// store is only read, until release_step_entities frees all of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ifc/step_param.h"

class Chunk_Allocator;
class Ifc_Strings;

// Grow steps of the store: a file opened on its own, and a file added to an open model.
inline constexpr uint32_t step_store_grow_open = 8388608;
inline constexpr uint32_t step_store_grow_add = 131072;
// A block of records with its link fills one 2 MiB huge page (8 + 87,381 * 24 bytes).
inline constexpr uint32_t step_records_per_block = 87381;
inline constexpr uint32_t step_param_chunk_size = 2097152;

// Program start and exit. Safe to call more than once; init also runs on first use.
void step_entity_pool_init();
void step_entity_pool_free();

// A new zeroed record from the pool (reading thread only, no lock).
Step_Entity* step_entity_alloc();
// After a read: gives the system back the untouched pages at the end of the record pool's last
// block and of the shared parameter arena's last chunk. Both still serve later records.
void step_entities_release_unused_memory();

// Re-initialises the store before a file: count 0, no array, the given grow step.
void step_store_reset(uint32_t grow_step);

// Sets slot `new_id` under the store lock; the store grows zero-filled as needed.
void step_store_set(uint32_t new_id, Step_Entity* record);

// Sets the slots of `count` records, each at its new id, under one taking of the store lock: a
// parser thread stores the records of a whole job at once. Of two pool records with one id, the
// one taken from the pool later (later in the file) stays, whatever the order of the calls.
void step_store_set_all(Step_Entity* const* records, size_t count);

// The reader gives new ids by pages of this many bits (step_file_id_of).
inline constexpr int step_file_page_bits = 16;

// The file's own numbers behind the reader's new ids: the new ids from k * 65,536 on stand for
// the numbers from page_starts[k] on, and new id far_base + 1 + j for far_ids[j] (these come
// first). Kept until the store is reset or released.
struct Step_File_Numbers {
  std::vector<uint64_t> page_starts;
  uint32_t far_base = 0;
  std::vector<uint64_t> far_ids;
};
void step_store_set_file_numbers(Step_File_Numbers numbers);

// The number after "#" in the file of a record, also of one beyond 32 bits.
uint64_t step_file_id(const Step_Entity& record);
// The same for a new id: the file's number behind it when the reader gave it, else `file_id`.
uint64_t step_file_id_of(uint32_t new_id, uint32_t file_id);

// The file's numbers of the records the reader could not read (ascending, each once): a
// reference to one of them is no fault of the records that refer to it. Kept until the store is
// reset or released.
void step_store_set_skipped_ids(std::vector<uint64_t> file_ids);
// True when the new id stands for a record the reader could not read (its slot is empty).
bool step_record_was_skipped(uint32_t new_id);

// A record whose type name the table lacks (type id 0) keeps the id ifc_type_of_unknown_name gave
// its name here, until the store is reset or released. The parser notes it (any thread).
void step_store_note_unknown_type(uint32_t new_id, int32_t shown_type_id);
// The type id to show for a record: its own, or for type id 0 the id of the name it was written
// with (0 when none was noted).
int32_t step_record_shown_type(const Step_Entity* record);

// Number of slots (highest new id set + 1) and the address of slot i (i below the count).
uint32_t step_store_count();
Step_Entity** step_store_slot(uint32_t i);

// The record of a new id; null when the id is at or past the count or its slot is empty.
Step_Entity* step_store_get(uint32_t new_id);

// Room for n parameters in the parameter arena (under the parameter lock); null for n == 0.
Step_Param* step_param_alloc(uint32_t n);

// A parameter arena for one parser thread alone: kept with the store and freed by
// release_step_entities, like the shared arena.
Chunk_Allocator* step_param_arena_new();

// Room for n parameters in `arena` (no lock: the calling thread's own), or in the shared arena
// when `arena` is null; null for n == 0.
Step_Param* step_param_alloc(uint32_t n, Chunk_Allocator* arena);

// After a load, success or failure: frees the records, the store, the parameter arena and clears
// the reader's text pool. No record, parameter or reader text may be used afterwards.
void release_step_entities();

// The reader's text pool: every decoded string of the file being read is interned here.
Ifc_Strings& step_reader_strings();

// The shared empty parameter (kind 0, value 0).
const Step_Param& step_empty_param();
