#pragma once
// The report preview dialog: every report reaches the paper through it. For one call it owns a
// report engine, has the caller write the report into it, shows the pages with zoom, page
// navigation, the page range and the page index, and prints the range in the wanted number of
// copies. The same dialog prints directly without showing itself, and shows or prints a report
// stream an earlier run stored in a file. It remembers its placement, zoom and index panel.

#include <QImage>
#include <QObject>
#include <QPen>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/gui/ini_form.h"
#include "reports/ost_raport.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Image_List;
class Ost_Panel;
class Ost_combo;
class Ost_custom_button;
class Ost_number_edit;
class Ost_splitter;

namespace reports {

class Ost_print_preview;
class Up_Down;

// Output kind: a preview first, or straight to the printer.
enum PRINT_TYPE : int { print_direct = 0, print_preview = 1 };

// Writes the report's content; false when it failed (and told the user).
using Write_Report_Callback = std::function<bool(Ost_raport& raport, void* data)>;
using Print_Hook = std::function<void(void* data)>;
// Told why the printer refused to print (a printer_status code).
using Printer_Status_Callback = std::function<void(QPrinter* printer, int status)>;

// Zoom items of the zoom list.
enum Preview_Zoom : int {
  zoom_300 = 0,
  zoom_200 = 1,
  zoom_150 = 2,
  zoom_100 = 3,
  zoom_page_width = 4,
  zoom_whole_page = 5,
};

class Tdlg_rp_preview : public TIniForm {
 public:
  static constexpr const char* placement_key = "Podglad wydr.";
  static constexpr int default_width = 640;
  static constexpr int default_height = 580;
  static constexpr int min_width = 560;
  static constexpr int min_height = 180;
  static constexpr int default_tree_width = 217;

  // The printer is not owned; null prints nothing.
  explicit Tdlg_rp_preview(Report_Printer* printer, QWidget* parent = nullptr);
  ~Tdlg_rp_preview() override;

  // Makes the report through `write_report` and previews it (kind 1) or prints it (kind 0).
  // Margins in millimetres; range start and stop are order numbers (start 0: the first page
  // number; stop 0: to the last page). True when the report was printed. Failures are shown
  // once and answer false.
  bool execute(Write_Report_Callback write_report, Print_Hook before_print, Print_Hook after_print,
               Report_Page_Callback page_callback, void* user_data, int margin_left,
               int margin_right, int margin_top, int margin_bottom,
               std::span<const Report_Font> fonts, std::span<const QPen> pens, int kind,
               bool allow_print, const std::u16string& title, int copies, int first_page_number,
               int range_start, int range_stop, const QImage* background,
               Printer_Status_Callback status_callback);
  // The same for a stream file an earlier run stored: false (with a message) when it is missing
  // or does not open.
  bool execute_from_file(const std::u16string& path, int margin_left, int margin_right,
                         int margin_top, int margin_bottom, std::span<const Report_Font> fonts,
                         std::span<const QPen> pens, int kind, bool allow_print,
                         const std::u16string& title, int copies, int first_page_number,
                         int range_start, int range_stop);

  // --- page arithmetic (order numbers: 1 is the report's first page)
  int start_range() const { return range_start_; }
  int stop_range() const;
  int order_page_no(int printed) const { return printed - first_page_number_ + 1; }
  int real_page_no(int order) const { return order + first_page_number_ - 1; }
  int current_page() const { return current_page_; }
  int page_count() const { return page_count_; }

  // --- handlers
  void first_click();
  void prev_click();
  void next_click();
  void last_click();
  void edit_goto_exit();
  void zoom_change();
  void work_area_click();
  // A user click (with_sender) also resizes the pages.
  void btn_show_index_click(bool with_sender);
  void setup_click();
  bool print_click();
  void set_page_size();
  void update_nav_buttons();

  unsigned zoom_index() const { return zoom_index_; }
  Ost_print_preview* preview() const { return preview_; }
  Ost_combo* combo_zoom() const { return combo_zoom_; }
  Ost_number_edit* edit_goto() const { return edit_goto_; }
  QLabel* txt_range() const { return txt_range_; }
  QTreeWidget* tree() const { return tree_; }
  Ost_splitter* splitter() const { return splitter_; }
  Ost_custom_button* btn_show_index() const { return btn_show_index_; }
  Ost_custom_button* btn_first() const { return btn_first_; }
  Ost_custom_button* btn_prev() const { return btn_prev_; }
  Ost_custom_button* btn_next() const { return btn_next_; }
  Ost_custom_button* btn_last() const { return btn_last_; }
  QPushButton* btn_move() const { return btn_move_; }
  QPushButton* btn_cancel() const { return btn_cancel_; }
  Up_Down* updn_goto() const { return updn_goto_; }
  // The engine of the running call (null outside execute).
  Ost_raport* raport() const { return raport_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void localization();
  void set_margins(int left, int right, int top, int bottom);
  bool make_raport(const QImage* background);
  bool create_from_file(const std::u16string& path);
  bool prepare_engine();
  // What both entries store before making the report; margins left, right, top, bottom in mm.
  bool begin_call(const std::array<int, 4>& margins, std::span<const Report_Font> fonts,
                  std::span<const QPen> pens, bool allow_print, const std::u16string& title,
                  int copies, int first_page_number, int range_start, int range_stop);
  void finish_call();
  void update_txt_range();
  void create_page_index();
  void go_to_current();
  void preview_draw_page(QImage& page, int p);
  void preview_change_page(int p);
  void tree_change(QTreeWidgetItem* item);
  bool on_key_down(int key, Qt::KeyboardModifiers modifiers);
  bool print_on_printer();
  bool show_preview_modal();
  // Reports a failure once.
  void display_failure(const std::u16string& text);
  // The text followed by the engine's failure message, when it has one.
  std::u16string with_engine_error(std::u16string text) const;
  void display_warning(const std::u16string& text);
  std::string data_text() const;
  int current_tree_width() const;

  Report_Printer* printer_;
  std::unique_ptr<Ost_raport> raport_;
  unsigned zoom_index_ = zoom_page_width;

  Write_Report_Callback write_report_;
  Print_Hook before_print_;
  Print_Hook after_print_;
  Report_Page_Callback page_callback_;
  Printer_Status_Callback status_callback_;
  void* user_data_ = nullptr;
  std::vector<Report_Font> fonts_;
  std::vector<QPen> pens_;
  int current_page_ = 0;
  int page_count_ = 0;
  int copies_ = 1;
  int first_page_number_ = 1;
  int range_start_ = 1;
  int range_stop_ = 0;
  int margin_left_ = 0, margin_right_ = 0, margin_top_ = 0, margin_bottom_ = 0;
  std::u16string title_;
  bool resize_pages_ = false;  // the form's resize handler, from the first show on
  bool failure_shown_ = false;
  int tree_width_ = default_tree_width;

  Ost_Panel* pnl_main_ = nullptr;
  Ost_Panel* pnl_top_ = nullptr;
  Ost_custom_button* btn_show_index_ = nullptr;
  QLabel* txt_zoom_ = nullptr;
  Ost_combo* combo_zoom_ = nullptr;
  Ost_custom_button* btn_first_ = nullptr;
  Ost_custom_button* btn_prev_ = nullptr;
  Ost_custom_button* btn_next_ = nullptr;
  Ost_custom_button* btn_last_ = nullptr;
  QLabel* txt_goto_ = nullptr;
  Ost_number_edit* edit_goto_ = nullptr;
  Up_Down* updn_goto_ = nullptr;
  QLabel* txt_range_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  Ost_splitter* splitter_ = nullptr;
  Ost_print_preview* preview_ = nullptr;
  QPushButton* btn_move_ = nullptr;
  QPushButton* btn_cancel_ = nullptr;
  Image_List* images_ = nullptr;
};

// The arrows beside the page number: each click steps the bound number edit by the increment
// within [minimum, maximum] and reports the click.
class Up_Down : public QWidget {
 public:
  Up_Down(Ost_number_edit* edit, QWidget* parent = nullptr);
  void set_range(int minimum, int maximum);
  void set_increment(int increment) { increment_ = increment; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  // +1 up, -1 down.
  void step(int direction);
  std::function<void()> OnClick;

 private:
  Ost_number_edit* edit_;
  int minimum_ = 0;
  int maximum_ = 0;
  int increment_ = 1;
};

}  // namespace reports
