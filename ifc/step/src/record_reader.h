#pragma once
// Cutting the input into records, and the header section.

#include <string>
#include <string_view>

class Deferred_Texts;
class Ifc_Buffered_File;
struct Ifc_File_Header;

enum Step_Record_Kind : int {
  record_instance = 0,  // began with "#" (dropped from the text)
  record_other = 1,
  record_input_ended = 2,
  record_stopped = 3,
};

// Byte that stands for a pooled string in an assembled record; the pointer's bytes follow.
constexpr char record_string_mark = 0x01;

// Assembles the next record and appends it to `text`: everything up to the next ";" outside strings
// and comments, without white space, comments and bytes of 0x80 and above, each string replaced by
// record_string_mark and the bytes of the pooled text's pointer. Reports progress every 3,000
// records through the global loading window; returns record_stopped when it reports Stop.
// Without ";" at the end of the input the partial text is returned with its kind. With `deferred`,
// strings are decoded into it and their pointers written when it resolves the run.
int read_record(Ifc_Buffered_File& file, std::string& text, Deferred_Texts* deferred = nullptr);

// How the header section ended when read_header returned 0.
enum class Header_End {
  data,            // the DATA record came after a recognised schema
  cut_off,         // the input ended inside the header
  stopped,         // Stop was pressed
  no_schema,       // DATA came before FILE_SCHEMA
  foreign_record,  // a record that has no place in a header
  unknown_schema,  // warning 8 was shown
};

// Reads the header section into `header`. Returns the schema (1 for the IFC2X family, 2 for IFC4,
// 3 for IFC 4.3)
// when the DATA record is reached, else 0. An unknown schema shows warning 8 with `path`.
// `end` tells how the header ended.
int read_header(Ifc_Buffered_File& file, Ifc_File_Header* header, std::u16string_view path,
                Header_End* end);

// Schema of a FILE_SCHEMA identifier: the IFC 4.3 releases IFC4X3, IFC4X3_ADD1, IFC4X3_ADD2 and
// IFC4X3_TC1 and its drafts IFC4X3_RC1 to IFC4X3_RC4 give 3 (`draft` tells the drafts); else
// "IFC4" anywhere gives 2, else "IFC2X" gives 1, else 0.
int schema_of_identifier(std::u16string_view identifier, bool* draft = nullptr);
