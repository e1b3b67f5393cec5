/*
 * Turns a row number and its arguments into the text, caption, buttons and result of a warning. A
 * row holds a translation key, a default text and the index of a kind, which in turn gives the
 * dialog flags and the caption. format_warning_text picks the singular or plural form, asks for
 * the translation, falls back to the default if the placeholders differ, fills in the arguments
 * and cuts the result to the capacity. show_warning_with gathers these parts into a request, hands
 * it to the dialog function it was given and maps the answer to a warning result.
 */
#include "ui/warning_table.h"

#include <algorithm>

#include "foundation/library_text.h"
#include "foundation/text_format.h"

namespace {

// The position is the row number that callers pass, so a row put in the middle renumbers those
// after it. The number in each row indexes kinds and must stay below warning_kind_count, as
// show_warning_with does not check it. Counting rows carry a singular key and text as well.
constexpr Warning_Row rows[warning_row_count] = {
    {"message.FILE_ALREADY_USED", 7,
     u"Zbiór jest używany przez inny komputer.\nJeśli nie chcesz czekać naciśnij dowolny klawisz."},
    {"message.UNABLE_OPEN_FILE", 1, u"Otwarcie pliku \"%s\"\nnie jest możliwe."},
    {"message.FILE_NOT_FOUND", 7, u"Brak zbioru \"%s\"."},
    {"message.ERR_GUID_CREATE", 1, u"Nie można utworzyć identyfikatora\n"},
    {"message.CREATE_GEOMETRY", 9, u"Tworzenie geometrii..."},
    {"message.CAT_OPENINGS", 9, u"Wycinanie otworów..."},
    {"message.CALC_EDGES", 9, u"Obliczanie krawędzi..."},
    {"message.READ_IFC_FILE_MSG", 9, u"Wczytywanie pliku..."},
    {"message.BLEDNY_FORMAT_ZBIORU_IFC", 1,
     u"Zbiór %s ma format, którego program nie odczytuje.\n"
     u"Odczytywane są formaty rodziny IFC2X, np. IFC2X2 i IFC2X3."},
    {"message.IFC_FILE_BAD_FORMAT_LINE", 1,
     u"Zbiór \"%s\"\nma niewłaściwy format.\nNieprawidłowy rekord w lini %d."},
    {"message.IFC_BUILD_TREE", 13, u"Budowanie struktury IFC..."},
    {"message.ERROR_MESSAGE_EMPTY", 13, u""},
    {"message.CANT_DOWNLOAD_UPDATE", 13, u"Nie ukończono pobierania aktualizacji programu."},
    {"message.CANT_RUN_UPDATE", 13, u"Nie można uruchomić aktualizacji programu."},
    {"message.IFC_INVALID_FILE", 13,
     u"Plik \"%s\" jest nieprawidłowy.\nNie można go otworzyć.\n"
     u"Prześlij ten plik do działu wsparcia producenta, aby można było zdiagnozować problem."},
    {"message.REVISION_ALREADY_EXISTS", 13, u"Plik %s został już wczytany."},
    {"message.FILES_ALREADY_EXISTS", 13,
     u"Nie powiodło się wczytanie %d pliku(ów).\n"
     u"Pliki zawierają błędy, lub zostały już wcześniej wczytane."},
    {"message.AUTOMATIC_MEASUREMENT", 13, u"Automatyczne wymiarowanie..."},
    {"message.REMOVING_INVALID_EDGES", 13, u"Usuwanie pozornych krawędzi..."},
    {"message.IFC_RECORDS_SKIPPED", 13,
     u"W pliku \"%s\" nie udało się odczytać %d rekordów (pierwszy: %s).\n"
     u"Pozostała część modelu została wczytana, ale może być niekompletna.",
     "message.IFC_RECORD_SKIPPED",
     u"W pliku \"%s\" nie udało się odczytać %d rekordu (pierwszy: %s).\n"
     u"Pozostała część modelu została wczytana, ale może być niekompletna."},
    // Rows of our own: their defaults are the language file's English texts.
    {"message.PRODUCTS_NOT_SUPPORTED", 13,
     u"%d products are of a type this program does not show (the first: %s).",
     "message.PRODUCT_NOT_SUPPORTED", u"%d product is of a type this program does not show (%s)."},
    {"message.PRODUCTS_NOT_DRAWN", 13,
     u"%d products have geometry of a kind that is not drawn (%s).\nThe first: %s.",
     "message.PRODUCT_NOT_DRAWN", u"%d product has geometry of a kind that is not drawn (%s): %s."},
    {"message.IFC4X3_DRAFT_SCHEMA", 13,
     u"The file \"%s\" names the schema %s, a draft of IFC 4.3. It is read as IFC 4.3; "
     u"records that do not fit the final schema are not read."},
    {"message.RELATIONS_NOT_FOLLOWED", 13,
     u"%d spatial relations could not be followed; what they relate is listed where the rest "
     u"of the file places it (the first: %s).",
     "message.RELATION_NOT_FOLLOWED",
     u"%d spatial relation could not be followed; what it relates is listed where the rest of "
     u"the file places it (%s)."},
    {"message.PLACEMENTS_OFF_POSITION", 13,
     u"%d placements along a curve lie more than 1 mm from the position the file gives beside "
     u"them (the first: %s). They are drawn where computed.",
     "message.PLACEMENT_OFF_POSITION",
     u"%d placement along a curve lies more than 1 mm from the position the file gives beside "
     u"it (%s). It is drawn where computed."},
};

// Flags and library text of the caption, found by position. The flag bits under
// message_buttons_mask choose the button set. A row of kind 9, such as message.CALC_EDGES, gets
// flags 0x24 and caption text 29.
constexpr Warning_Kind kinds[warning_kind_count] = {
    {0x10, 25}, {0x10, 26}, {0x21, 27}, {0x30, 27}, {0x34, 27},    {0x40, 28}, {0x41, 28},
    {0x40, 28}, {0x23, 27}, {0x24, 29}, {0x23, 29}, {0x40021, 31}, {0x11, 26}, {0x30, 30},
};

// Library texts of the standard button sets 0-5.
constexpr int button_set_texts[] = {18, 20, 21, 22, 23, 24};

// The conversions of a format text in order ('s' or 'd'); false on anything else after a '%'.
bool conversions(std::u16string_view text, std::u16string* out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    // A percent sign at the very end is an error, and a doubled one is plain text. So "%d of %s,
    // 5%%" yields "ds", while "%5d" is refused because a digit follows the sign.
    if (++i == text.size()) return false;
    const char16_t c = text[i];
    if (c == u'%') continue;
    if (c != u's' && c != u'd') return false;
    out->push_back(c);
  }
  return true;
}

// Cuts to at most `limit` units without leaving half a surrogate pair at the end.
void cut_to(std::u16string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  text.resize(limit);
  // With a limit of 3, two letters and a surrogate pair are first cut to 3 units; the last is then
  // half of the pair and goes too, leaving 2.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

// The count of a counting row: its first integer argument.
const Text_Arg* count_argument(Warning_Args args) {
  // In message.IFC_RECORDS_SKIPPED the file name comes first, so the count is the second argument.
  // The pointer leads into args and is valid only as long as they are.
  for (const Text_Arg& arg : args)
    if (arg.kind() == Text_Arg::Kind::integer) return &arg;
  return nullptr;
}

}  // namespace

const char* count_key(std::int64_t count, const char* singular_key, const char* plural_key) {
  // Just 1 takes the singular; 0 and 5 both take the plural.
  return count == 1 ? singular_key : plural_key;
}

const Warning_Row* warning_row(int row) {
  return row >= 0 && row < warning_row_count ? &rows[row] : nullptr;
}

const Warning_Kind* warning_kind(int kind) {
  return kind >= 0 && kind < warning_kind_count ? &kinds[kind] : nullptr;
}

bool placeholders_fit(std::u16string_view text, std::u16string_view reference) {
  std::u16string mine, theirs;
  if (!conversions(text, &mine) || !conversions(reference, &theirs)) return false;
  // A translation may stop early but not reorder or change kinds. Against a default of "sds", the
  // conversions "sd" or none at all fit, while "ds" and "sdsd" do not.
  return theirs.compare(0, mine.size(), mine) == 0 && mine.size() <= theirs.size();
}

std::u16string format_warning_text(int row, Warning_Args args) {
  const Warning_Row* r = warning_row(row);
  if (r == nullptr) return {};
  const char* key = r->key;
  const char16_t* default_text = r->default_text;
  if (r->singular_key != nullptr) {
    const Text_Arg* count = count_argument(args);
    // Comparing the pointers is enough, since count_key returns one of the two it was given.
    // Without an integer argument the plural form stays. The default text changes together with
    // the key, so the placeholder test below uses the matching form.
    if (count != nullptr && count_key(count->integer(), r->singular_key, r->key) == r->singular_key) {
      key = r->singular_key;
      default_text = r->singular_default;
    }
  }
  std::u16string text = translate_text(key, default_text);
  // Language files are outside input: a text whose placeholders do not fit is not used.
  if (!placeholders_fit(text, default_text)) text = default_text;
  std::u16string out = format_text_args(text, args);
  // One unit is kept free for the zero that the buffer version adds.
  cut_to(out, warning_text_capacity - 1);
  return out;
}

void format_warning_text(char16_t* buffer, int row, Warning_Args args) {
  const std::u16string text = format_warning_text(row, args);
  // The buffer must have room for warning_text_capacity units. An unknown row gives an empty text,
  // so just the closing zero is written.
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
}

std::u16string standard_button_captions(int button_set) {
  // The range test guards the array: it has six entries, for sets 0 to 5.
  if (button_set < 0 || button_set > 5) return {};
  std::u16string text = library_text(button_set_texts[button_set]);
  cut_to(text, button_captions_capacity - 1);
  return text;
}

std::vector<int> standard_button_results(int button_set) {
  switch (button_set) {
    case 0:
      return {dialog_result_ok};
    case 1:
      return {dialog_result_ok, dialog_result_cancel};
    case 3:
      return {dialog_result_yes, dialog_result_no, dialog_result_cancel};
    case 4:
      return {dialog_result_yes, dialog_result_no};
    default:
      return {};  // sets 2 and 5 have no standard buttons in the message dialog
  }
}

std::u16string warning_caption(int kind) {
  const Warning_Kind* k = warning_kind(kind);
  return k != nullptr ? library_text(k->caption_index) : std::u16string();
}

int warning_result(int dialog_result) {
  switch (dialog_result) {
    case dialog_result_ok:
    case dialog_result_yes:
      return warning_result_ok;
    case dialog_result_cancel:
      return warning_result_cancel;
    case dialog_result_no:
      return warning_result_no;
    default:
      // A value other than the four named is handed back negated, so the caller can still tell
      // which it was: 100, if none of the names stands for it, comes back as -100.
      return -dialog_result;
  }
}

int show_warning_with(const Message_Dialog& dialog, int row, Warning_Args args) {
  const Warning_Row* r = warning_row(row);
  // An unknown row or an empty dialog function counts as Cancel, and nothing is shown.
  if (r == nullptr || !dialog) return warning_result_cancel;
  const Warning_Kind& kind = kinds[r->kind];
  Message_Request request;
  request.text = format_warning_text(row, args);
  request.caption = library_text(kind.caption_index);
  request.flags = kind.flags;
  request.button_captions = standard_button_captions(kind.flags & message_buttons_mask);
  return warning_result(dialog(request));
}
