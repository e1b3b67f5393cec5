#pragma once
// The STEP file reader: reads an IFC file (plain, zipped ".ifczip", or "archive|entry") into the
// STEP entity store with the reading thread, an ordering thread and parser threads.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The header section of a STEP file as ten text lists.
struct Ifc_File_Header {
  enum List : int {
    description = 0,           // FILE_DESCRIPTION
    implementation_level = 1,  // FILE_DESCRIPTION
    name = 2,                  // FILE_NAME ...
    time_stamp = 3,
    author = 4,
    organization = 5,
    preprocessor_version = 6,
    originating_system = 7,
    authorization = 8,
    schema_identifiers = 9,  // FILE_SCHEMA
  };
  static constexpr int list_count = 10;
  std::array<std::vector<std::u16string>, list_count> lists;
};

// What a read found wrong with the data section, for a caller that tells the user itself once it
// knows whether the model stands.
struct Ifc_Read_Faults {
  // What ended the header section before the data: the end of the input, a DATA record before
  // FILE_SCHEMA, a record that has no place in a header.
  enum class Header { complete, cut_off, no_schema, foreign_record };
  Header header = Header::complete;
  // The data section has no "ENDSEC;": the file ends inside its data.
  bool cut_off = false;
  // The input could not be read to its end (a read error, an archive entry whose data does not
  // match its directory).
  bool input_failed = false;
  // The input is an entry of a zip archive.
  bool archive = false;
  // Records that could not be read, of all records of the data section, and the first of them
  // ("#id", or "byte N").
  std::uint64_t skipped = 0;
  std::uint64_t records = 0;
  std::u16string first_skipped;
  // The FILE_SCHEMA identifier when it names a draft of IFC 4.3 (read as IFC 4.3); else empty.
  std::u16string draft_schema;
};

// Reads `path` into the entity store and fills `header` (empty on entry). True only when the data
// section was read completely up to its "ENDSEC;". False on every failure, after Stop, and when
// another load is running; then the store may hold part of the file, and the caller releases it
// (release_step_entities) as after every load. Shows warning 1 when the input cannot be opened or
// is not a STEP file, 8 for an unknown schema, and 14 when the file is cut off or cannot be read
// to its end; 19 when records could not be read. With `faults`, the faults of the header and the
// data section are put there instead of warnings 14 and 19 (a header that ends early, names no
// schema or holds a foreign record is then told too). Main thread; the parser threads are joined
// before it returns, on every path.
bool ifc_read_file(std::u16string_view path, Ifc_File_Header* header,
                   Ifc_Read_Faults* faults = nullptr);

// Parser threads of the next reads: half the processors the process may run on besides two (at
// least 2, at most 8) unless a benchmark or a test asks for another number (1 to 8; 0 or less
// restores the default). Not for use while a file is read.
void step_reader_set_parser_threads(int count);

// Schema of the file read last: 1 for the IFC2X family, 2 for IFC4, 3 for IFC 4.3, 0 before any
// header was read.
int ifc_schema();
// Sets the schema, for code that builds entities without reading a file (tests).
void set_ifc_schema(int schema);
