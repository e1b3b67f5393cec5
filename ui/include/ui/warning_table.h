#pragma once
// The program's numbered messages: key, kind and Polish default of each row, the message-box style
// and caption of each kind, and the formatting that the message dialog, the wait window and the
// headless services share. Qt-free.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui_services.h"

struct Warning_Row {
  const char* key;               // localisation key
  int kind;                      // index into the kind table
  const char16_t* default_text;  // Polish default; %s takes a text, %d an integer
  // A row that counts something also has a text for exactly one (null: the row has no count).
  // Its count is the first integer argument; the singular text takes the same placeholders.
  const char* singular_key = nullptr;
  const char16_t* singular_default = nullptr;
};

struct Warning_Kind {
  std::uint32_t flags;  // message-box flags: button set in the low four bits, icon in 0xF0
  int caption_index;    // library text of the caption
};

constexpr int warning_row_count = 25;
constexpr int warning_kind_count = 14;
constexpr std::size_t warning_text_capacity = 1000;  // UTF-16 units, terminating zero included
constexpr std::size_t button_captions_capacity = 30;

// Message-box flag bits.
constexpr std::uint32_t message_buttons_mask = 0x0F;
constexpr std::uint32_t message_icon_mask = 0xF0;
constexpr std::uint32_t message_icon_error = 0x10;
constexpr std::uint32_t message_icon_question = 0x20;
constexpr std::uint32_t message_icon_exclamation = 0x30;
constexpr std::uint32_t message_icon_information = 0x40;
constexpr std::uint32_t message_on_top = 0x40000;

// Dialog results of the standard buttons.
constexpr int dialog_result_ok = 1;
constexpr int dialog_result_cancel = 2;
constexpr int dialog_result_yes = 6;
constexpr int dialog_result_no = 7;

// Of the two texts of a count, the one that reads right with it: the singular for exactly one,
// the plural for any other count ("0 records", "1 record", "2 records").
const char* count_key(std::int64_t count, const char* singular_key, const char* plural_key);

// Null outside 0..warning_row_count-1 and 0..warning_kind_count-1.
const Warning_Row* warning_row(int row);
const Warning_Kind* warning_kind(int kind);

// The row's text (translated when a translator is installed, else the default; a counting row's
// singular text when its count is 1) formatted with the arguments, cut to warning_text_capacity - 1 units. A translation whose placeholders do not
// fit the default text's is not used: the default stands in. An unknown row gives an empty text.
std::u16string format_warning_text(int row, Warning_Args args);
// The same into a caller's buffer of warning_text_capacity units, zero-terminated.
void format_warning_text(char16_t* buffer, int row, Warning_Args args);

// True when every conversion of `text` is %s, %d or %% and its %s/%d sequence is a prefix of the
// sequence of `reference` (fewer placeholders are fine, other or extra ones are not).
bool placeholders_fit(std::u16string_view text, std::u16string_view reference);

// Captions of a standard button set (0-5), "|" between buttons, at most 29 units.
std::u16string standard_button_captions(int button_set);
// Dialog results of the standard buttons of a set, in button order; Esc answers with the last.
std::vector<int> standard_button_results(int button_set);
// The caption of a kind (library text).
std::u16string warning_caption(int kind);

// Maps a dialog result to what show_warning returns: OK/Yes 13, Cancel 27, No 32, else minus it.
int warning_result(int dialog_result);

// What a message dialog is asked to show for one warning.
struct Message_Request {
  std::u16string text;
  std::u16string caption;
  std::uint32_t flags = 0;
  std::u16string button_captions;  // "|"-separated
};
using Message_Dialog = std::function<int(const Message_Request&)>;

// show_warning's steps with the dialog given: builds the request of row `row`, lets the dialog
// answer and maps its result. An unknown row shows nothing and returns warning_result_cancel.
int show_warning_with(const Message_Dialog& dialog, int row, Warning_Args args);
