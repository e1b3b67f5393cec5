/*
 * Supplies the library's own texts by fixed index, with Polish defaults. library_text finds the
 * row and hands its key and default to translate_text, which asks the installed translator or,
 * when there is none, uses the default. The translator is shared by all threads and kept behind a
 * mutex, so it can be replaced while others look up texts.
 */
#include "foundation/library_text.h"

#include <mutex>

namespace {

// Both pointers refer to string literals, so the table is a compile-time constant that can be read
// even while other static objects are being constructed. A null key marks an unused index.
struct Library_Text {
  const char* key;
  const char16_t* default_text;
};

// Indexes are fixed: callers refer to the texts by position. 52-54 are unused.
constexpr Library_Text k_texts[k_library_text_count] = {
    {"common.close", u"Zamknij"},
    {"common.name", u"Nazwa"},
    {"grid.choose_columns", u"Wybierz kolumny"},
    {"grid.export_into_file", u"Eksportuj zawartość do pliku"},
    {"grid.one_row_list", u"Lista jednowierszowa"},
    {"grid.adjust_col_size", u"Dopasuj szerokości kolumn"},
    {"grid.print", u"Wydrukuj"},
    {"grid.selection", u"Zaznaczenie"},
    {"grid.calc_column", u"Dolicz kolumnę"},
    {"grid.calc_columns", u"Doliczaj kolumny"},
    {"grid.move_up", u"Przenieś w górę"},  // 10
    {"grid.move_down", u"Przenieś w dół"},
    {"grid.get_defaults", u"Przywróć domyślne"},
    {"grid.expand_all", u"Rozwiń wszystkie"},
    {"grid.collapse_all", u"Zwiń wszystkie"},
    {"grid.cant_write_file", u"Nie można zapisać pliku. Plik może być używany przez inny program."},
    {"editor.too_high_value", u"Zbyt duża wartość.\n\nMaksymalna wartość to %lf"},
    {"editor.too_low_value", u"Zbyt mała wartość.\n\nMinimalna wartość to %lf"},
    {"warning.ok", u"OK"},
    {"warning.cancel", u"Anuluj"},
    {"warning.ok_cancel", u"OK|Anuluj"},  // 20
    {"warning.abort_retry_ignore", u"Porzuć|Ponów|Ignoruj"},
    {"warning.yes_no_cancel", u"Tak|Nie|Anuluj"},
    {"warning.yes_no", u"Tak|Nie"},
    {"warning.retry_cancel", u"Ponów|Anuluj"},
    {"warning.fatal_error", u"Błąd Fatalny"},
    {"warning.error", u"Błąd"},
    {"warning.warning", u"Ostrzeżenie"},
    {"warning.message", u"Wiadomość"},
    {"warning.question", u"Pytanie"},
    {"warning.attention", u"Uwaga"},  // 30
    {"warning.auto_safe", u"Autozapis"},
    {"progress.please_wait", u"Proszę czekać ..."},
    {"progress.in_progress", u"operacja w toku"},
    {"progress.break", u"&Przerwij"},
    {"download.minutes_left", u"Pozostało %d m %d s"},
    {"download.kbytes_downloaded", u"Ściągnięto %d z %d KB"},
    {"print.zoom", u"Powiększenie"},
    {"print.page", u"Strona"},
    {"print.index", u"Spis treści"},
    {"print.index_hint", u"Spis treści|Pokazuje panel ze spisem treści"},  // 40
    {"print.first_page", u"Pierwsza strona|Wyświetlaj od pierwszej strony"},
    {"print.prev_page", u"Poprzednia strona|Wyświetlaj poprzednią stronę"},
    {"print.next_page", u"Następna strona|Wyświetlaj następną stronę"},
    {"print.last_page", u"Ostatnia strona|Wyświetlaj ostatnią stronę"},
    {"print.preview", u"Podgląd wydruku"},
    {"print.page_width", u"szerokość strony"},
    {"print.whole_page", u"cała strona"},
    {"print.page_range", u"Zakres stron"},
    {"combo.show_menu", u"Wysuń menu"},
    {"check.dont_show_again", u"Nie pokazuj więcej komunikatu"},  // 50
    {"error.out_of_memory", u"Brak dostępnej pamięci."},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"day.mo", u"Pn"},
    {"day.tu", u"Wt"},
    {"day.we", u"Śr"},
    {"day.th", u"Cz"},
    {"day.fr", u"Pt"},
    {"day.sa", u"So"},  // 60
    {"day.su", u"N"},
    {"schedule.day_no_short", u"%d. dzień"},
    {"schedule.week_no_short", u"%d. tyd."},
    {"schedule.week_no_long", u"%d. tydzień"},
    {"schedule.month_no_short", u"%d. m-c"},
    {"schedule.month_no_long", u"%d. miesiąc"},
    {"schedule.quarter_no_short", u"%d. kw."},
    {"schedule.quarter_no_long", u"%d. kwartał"},
    {"schedule.quarter_year_short", u"%s kw. %d"},
    {"month.january", u"Styczeń"},  // 70
    {"month.february", u"Luty"},
    {"month.march", u"Marzec"},
    {"month.april", u"Kwiecień"},
    {"month.may", u"Maj"},
    {"month.june", u"Czerwiec"},
    {"month.july", u"Lipiec"},
    {"month.august", u"Sierpień"},
    {"month.september", u"Wrzesień"},
    {"month.october", u"Październik"},
    {"month.november", u"Listopad"},  // 80
    {"month.december", u"Grudzień"},
    {"number.first", u"I"},
    {"number.second", u"II"},
    {"number.third", u"III"},
    {"number.fourth", u"IV"},
    {"open.open_in_default_app", u"Otwórz w domyślnym programie"},
};

// The lock guards translator and is held just long enough to copy or replace it.
struct Translator_State {
  std::mutex lock;
  Text_Translator translator;
};

// Created on first use, so a call from another file's static initialiser finds it ready whatever
// the initialisation order.
Translator_State& state() {
  static Translator_State s;
  return s;
}

// Returns a copy made under the lock. The caller can go on using it even if another thread
// installs a different translator meanwhile.
Text_Translator current_translator() {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().translator;
}

}  // namespace

// An empty translator brings the defaults back. A lookup that has already taken its copy still
// finishes with the old one.
void set_text_translator(Text_Translator translator) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().translator = std::move(translator);
}

// An installed translator has the last word: its result is returned even if empty, and
// default_text is not consulted.
std::u16string translate_text(const char* key, const char16_t* default_text) {
  // Called outside the lock: the translator may take locks of its own.
  Text_Translator translator = current_translator();
  // A string_view must not be built from a null pointer, so a null key is passed on as an empty
  // view.
  if (translator) return translator(key != nullptr ? std::string_view(key) : std::string_view());
  return default_text != nullptr ? std::u16string(default_text) : std::u16string();
}

// An index outside the table gives an empty text rather than an error. Index 10, for example,
// leads to "grid.move_up" and, without a translator, to its Polish default.
std::u16string library_text(int index) {
  if (index < 0 || index >= k_library_text_count) return {};
  const Library_Text& t = k_texts[index];
  // Stops unused indexes such as 52 here; otherwise the translator would be asked for an empty
  // key.
  if (t.key == nullptr) return {};
  return translate_text(t.key, t.default_text);
}
