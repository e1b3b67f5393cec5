// Parsing of assembled instance records ("12=IFCWALL(...);" without the leading "#") into records
// of the entity store. Runs on several parser threads at once, each with its own scanner.
#pragma once

#include <cstddef>

#include "ifc/step_param.h"
#include "ifc/step_scanner.h"

class Chunk_Allocator;
class Step_File_Ids;
struct Step_Id_Tally;

// Fills `record` (id by renumbering, type id, parameters in the arena) and returns it, or returns
// null when the text is not a well-formed instance record; then nothing of it is kept except the
// ids renumbering has seen. Outside the reader, an instance number beyond 31 bits fails the
// record. A text that ends without ";" is parsed up to its end. The caller stores
// the record (step_store_set) and owns `record` either way.
Step_Entity* step_parse_record(Step_Scanner& s, const char* text, size_t length,
                               Step_Entity* record);

// What one parser thread of the reader parses into: its own parameter arena (from
// step_param_arena_new), so that parsers never share parameter memory, and, when `ids` is set, the
// file's id rule in place of renumbering: numbers in the pages of new ids become their new ids by
// arithmetic (see step_file_ids.h) and the thread's tally collects the others.
struct Step_Parse_Thread {
  Chunk_Allocator* params = nullptr;
  const Step_File_Ids* ids = nullptr;
  Step_Id_Tally* tally = nullptr;
  bool outside_met = false;  // the record being parsed met a number outside the pages
  // A file of a draft schema: a record of an IFC 4.3 type whose parameters are not as many as
  // the final schema gives it fails (its attributes may stand elsewhere).
  bool final_attribute_counts = false;
};

// The same for a parser thread: parameters go to `thread`'s arena (the shared one when null).
Step_Entity* step_parse_record(Step_Scanner& s, const char* text, size_t length,
                               Step_Entity* record, Step_Parse_Thread* thread);
