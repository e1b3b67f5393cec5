/*
 * Follows a warning from its row number to the text the user sees and the result the caller gets.
 * A row supplies a key, a kind and a default text; an installed translator may replace the text by
 * key, the arguments fill its placeholders, and the dialog's answer is mapped to a warning result.
 * Headless_Services stands in for the user, recording each request and giving a preset answer. The
 * translator is shared by the whole process, so tests install it through Translator_Scope, and
 * without one they expect the Polish defaults.
 */
#include "ui/warning_table.h"

#include <clocale>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "foundation/library_text.h"
#include "ui/headless_services.h"

namespace {

// A translator backed by a small table; a missing key answers with the key itself, as the
// program's localisation table does.
struct Translator_Scope {
  // The table is moved into the callback, so the translator does not depend on the caller's map
  // staying alive.
  explicit Translator_Scope(std::map<std::string, std::u16string> table) {
    set_text_translator([table = std::move(table)](std::string_view key) {
      // The map has std::string keys and no transparent comparison, so the view has to be copied
      // for the lookup.
      auto it = table.find(std::string(key));
      if (it != table.end()) return it->second;
      // Widens char by char, which is right only for ASCII keys such as the ones used here.
      return std::u16string(key.begin(), key.end());
    });
  }
  // Clears the translator instead of restoring an earlier one, so scopes must not be nested: the
  // inner one would also end the outer one.
  ~Translator_Scope() { set_text_translator(nullptr); }
};

// The arguments are passed as pointer and length. The list's array lives until the caller's full
// expression ends, which covers the whole call.
int show(Headless_Services& services, int row, std::initializer_list<Warning_Arg> args) {
  return services.show_warning(row, Warning_Args(args.begin(), args.size()));
}

TEST(WarningTable, EveryRowHasAKeyAKnownKindAndDefaultPlaceholdersOfItsOwn) {
  for (int row = 0; row < warning_row_count; ++row) {
    const Warning_Row* r = warning_row(row);
    ASSERT_NE(r, nullptr);
    // 8 is the length of "message.", so only the prefix is compared.
    EXPECT_EQ(std::strncmp(r->key, "message.", 8), 0) << row;
    EXPECT_NE(warning_kind(r->kind), nullptr) << row;
    // A text always has the same placeholders as itself, so this can fail only on one that the
    // check does not accept at all.
    EXPECT_TRUE(placeholders_fit(r->default_text, r->default_text)) << row;
  }
  // Both ends of the range are covered: the row before the first and the row after the last give
  // null.
  EXPECT_EQ(warning_row(-1), nullptr);
  EXPECT_EQ(warning_row(warning_row_count), nullptr);
  // Callers name warnings by number, so these lines tie numbers to keys; reordering the table
  // would make existing calls show the wrong message.
  EXPECT_STREQ(warning_row(19)->key, "message.IFC_RECORDS_SKIPPED");
  EXPECT_STREQ(warning_row(1)->key, "message.UNABLE_OPEN_FILE");
  EXPECT_STREQ(warning_row(8)->key, "message.BLEDNY_FORMAT_ZBIORU_IFC");
  EXPECT_STREQ(warning_row(14)->key, "message.IFC_INVALID_FILE");
  EXPECT_EQ(format_warning_text(11, {}), u"");
}

struct Shown_Case {
  int row;
  bool translator;
  int answer;  // dialog result given by the simulated user, or escape_answer
  const char16_t* text;
  const char16_t* caption;
  std::uint32_t icon;
  const char16_t* buttons;
  int result;
};

// Row 2 appears with a plain answer and with Esc and gives 13 both times, because OK is its only
// button. The translated cases also replace the caption and the button text, which have keys of
// their own.
TEST(WarningTable, RowsShowTextCaptionIconButtonsAndResults) {
  const std::u16string path = u"C:\\a.ifc";
  const Shown_Case cases[] = {
      {2, false, 0, u"Brak zbioru \"C:\\a.ifc\".", u"Wiadomość", message_icon_information, u"OK",
       13},
      {2, false, Headless_Services::escape_answer, u"Brak zbioru \"C:\\a.ifc\".", u"Wiadomość",
       message_icon_information, u"OK", 13},
      {15, false, 0, u"Plik C:\\a.ifc został już wczytany.", u"Uwaga", message_icon_exclamation,
       u"OK", 13},
      {1, false, 0, u"Otwarcie pliku \"C:\\a.ifc\"\nnie jest możliwe.", u"Błąd", message_icon_error,
       u"OK", 13},
      {2, true, 0, u"File \"C:\\a.ifc\" is missing.", u"Message", message_icon_information, u"Okay",
       13},
      // A key the language file lacks shows as the key itself.
      {0, true, 0, u"message.FILE_ALREADY_USED", u"Message", message_icon_information, u"Okay", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Held by pointer because only some cases need a translator; it is removed at the end of each
    // pass, before the next case runs.
    std::unique_ptr<Translator_Scope> translator;
    if (c.translator)
      translator = std::make_unique<Translator_Scope>(std::map<std::string, std::u16string>{
          {"message.FILE_NOT_FOUND", u"File \"%s\" is missing."},
          {"warning.message", u"Message"},
          {"warning.ok", u"Okay"}});
    // New services for each case, so exactly one recorded warning is expected below.
    Headless_Services services;
    services.set_answer(c.answer);
    // The path is passed for every row, including the one that shows its bare key and has no
    // placeholder to take it.
    EXPECT_EQ(show(services, c.row, {path}), c.result);
    // ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(services.warnings().size(), 1u);
    const auto& request = services.warnings()[0].request;
    EXPECT_EQ(request.text, c.text);
    EXPECT_EQ(request.caption, c.caption);
    // The flags carry more than the icon, so the other bits are masked off first.
    EXPECT_EQ(request.flags & message_icon_mask, c.icon);
    EXPECT_EQ(request.button_captions, c.buttons);
  }
}

TEST(WarningTable, DialogResultsMapToWarningResults) {
  // Answers 1, 6, 2 and 7 have codes of their own. The other three come back with the sign turned:
  // 3 gives -3 and -1 gives 1.
  const std::pair<int, int> cases[] = {{1, 13}, {6, 13}, {2, 27}, {7, 32},
                                       {3, -3}, {-1, 1}, {-2, 2}};
  for (auto [dialog, expected] : cases) EXPECT_EQ(warning_result(dialog), expected) << dialog;

  // Esc answers with the last standard button: Cancel where there is one, No for Yes/No.
  EXPECT_EQ(standard_button_results(3).back(), dialog_result_cancel);
  EXPECT_EQ(standard_button_results(4).back(), dialog_result_no);
  EXPECT_EQ(show_warning_with([](const Message_Request&) { return dialog_result_no; }, 8, {}), 32);
  // The handler's 5 does not reach the caller for row 99: the result is 27, the same as for dialog
  // result 2.
  EXPECT_EQ(show_warning_with([](const Message_Request&) { return 5; }, 99, {}), 27);
  // Captions are joined with a bar, and the last one matches the last entry of
  // standard_button_results for the same kind.
  EXPECT_EQ(standard_button_captions(3), u"Tak|Nie|Anuluj");
  EXPECT_EQ(standard_button_captions(4), u"Tak|Nie");
}

TEST(WarningTable, FormattingLeavesTheProcessLocaleAlone) {
  // A null locale only queries. The returned string may be overwritten by a later setlocale call,
  // so it is copied at once.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const std::u16string text = format_warning_text(16, std::initializer_list<Warning_Arg>{1234567});
  // 39 units reach just past "plik", leaving out the word's ending. The number must appear as
  // plain digits without grouping.
  EXPECT_EQ(text.substr(0, 39), u"Nie powiodło się wczytanie 1234567 plik");
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
}

// Row 1 passes one string, so a translation may use at most one %s. A %d would read that string as
// a number and a second %s would have no argument; in such cases the whole default text is used. A
// doubled percent sign is literal text and takes no argument.
TEST(WarningTable, TranslationsWithPlaceholdersThatDoNotFitFallBackToTheDefault) {
  const std::u16string path = u"/m/x.ifc";
  struct Case {
    const char16_t* translation;
    const char16_t* expected;
  } cases[] = {
      {u"Cannot open \"%s\".", u"Cannot open \"/m/x.ifc\"."},
      {u"Cannot open the file.", u"Cannot open the file."},  // fewer placeholders: fine
      {u"100%% sure: %s", u"100% sure: /m/x.ifc"},
      {u"Cannot open %d.", u"Otwarcie pliku \"/m/x.ifc\"\nnie jest możliwe."},
      {u"Cannot open %s %s.", u"Otwarcie pliku \"/m/x.ifc\"\nnie jest możliwe."},
      {u"Cannot open %n%x", u"Otwarcie pliku \"/m/x.ifc\"\nnie jest możliwe."},
      {u"Cannot open %", u"Otwarcie pliku \"/m/x.ifc\"\nnie jest możliwe."},
  };
  for (const auto& c : cases) {
    // Created inside the loop, so each case has its own table and the previous translator is
    // already gone.
    Translator_Scope translator({{"message.UNABLE_OPEN_FILE", c.translation}});
    EXPECT_EQ(format_warning_text(1, std::initializer_list<Warning_Arg>{path}), c.expected);
  }
}

// The skipped-records warning reads right for any count: one record, never "1 records".
TEST(WarningTable, ACountingRowTakesItsSingularTextForExactlyOne) {
  const std::u16string path = u"/m/x.ifc";
  const std::u16string first = u"#7";
  struct Case {
    bool translator;
    std::int64_t count;
    // Only the beginning of the text is compared; whatever the row adds after it is not checked.
    const char16_t* start;
  } cases[] = {
      {true, 1, u"In the file \"/m/x.ifc\", 1 record could not be read (the first: #7)."},
      {true, 2, u"In the file \"/m/x.ifc\", 2 records could not be read (the first: #7)."},
      {true, 0, u"In the file \"/m/x.ifc\", 0 records could not be read (the first: #7)."},
      {true, 21, u"In the file \"/m/x.ifc\", 21 records could not be read (the first: #7)."},
      {false, 1, u"W pliku \"/m/x.ifc\" nie udało się odczytać 1 rekordu (pierwszy: #7)."},
      {false, 5, u"W pliku \"/m/x.ifc\" nie udało się odczytać 5 rekordów (pierwszy: #7)."},
  };
  // The count alone picks the key: 1 takes IFC_RECORD_SKIPPED, while 0, 2 and 21 take the plural.
  // The 21 shows that the whole number decides, not its last digit. The cases without a translator
  // check the same choice between the default texts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::unique_ptr<Translator_Scope> translator;
    if (c.translator)
      translator = std::make_unique<Translator_Scope>(std::map<std::string, std::u16string>{
          {"message.IFC_RECORD_SKIPPED",
           u"In the file \"%s\", %d record could not be read (the first: %s)."},
          {"message.IFC_RECORDS_SKIPPED",
           u"In the file \"%s\", %d records could not be read (the first: %s)."}});
    const std::u16string text =
        format_warning_text(19, std::initializer_list<Warning_Arg>{path, c.count, first});
    EXPECT_EQ(text.substr(0, std::char_traits<char16_t>::length(c.start)), c.start);
  }
}

TEST(WarningTable, LongTextsAreCutToTheBufferWithoutSplittingASurrogatePair) {
  std::u16string path(2000, u'x');
  char16_t buffer[warning_text_capacity];
  // This overload writes into the caller's array. The 2000 unit path cannot fit, so the text fills
  // everything but the place of the terminating zero.
  format_warning_text(buffer, 2, std::initializer_list<Warning_Arg>{path});
  EXPECT_EQ(std::char_traits<char16_t>::length(buffer), warning_text_capacity - 1);

  // Brak zbioru " is 13 units; a pair straddling the limit is dropped whole.
  std::u16string pairs(985, u'y');
  pairs += u"\U0001F600";
  const std::u16string text = format_warning_text(2, std::initializer_list<Warning_Arg>{pairs});
  // 13 units of prefix and 985 letters make 998. The pair would take units 999 and 1000, of which
  // only the first fits, so both are left out and the text ends in a whole character.
  EXPECT_EQ(text.size(), 998u);
  EXPECT_EQ(text.back(), u'y');
}

}  // namespace
