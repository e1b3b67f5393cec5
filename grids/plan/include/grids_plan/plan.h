#pragma once
// The schedule (Gantt) control: on the left a grid of columns over the visible rows of a tree, on
// the right a chart of days in which rows carry bars ("works") joined by dependency arrows
// ("links"). The owner supplies rows, works, links and cell contents through events; the control
// owns the layout, the selection, the mouse and keyboard states, auto-scrolling and in-cell editors.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/colors.h"
#include "ui/image_list.h"

class QDateEdit;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTimer;
class Smp_Node;
class Smp_Node_Ex;

namespace Ost {

class TPlan;
struct TRow;
class TRows;

// --- scroll ranges

class TRange {
 public:
  TRange(TPlan* owner, int scroll_bar) : bar(scroll_bar), plan(owner) {}
  virtual ~TRange() = default;

  int first = 0;
  int last = 0;
  int bar = 1;  // 0 horizontal, 1 vertical
  bool has_bar = false;
  int step = 1;
  TPlan* plan = nullptr;

  virtual void update() = 0;
  virtual int min_value() const = 0;
  virtual int max_value() const = 0;
  virtual void set_min_value(int value) = 0;
  virtual void set_max_value(int value) = 0;
  virtual void set_first(int value) = 0;

  void update_scroll_bar();
  // Scroll codes: 0 line back, 1 line on, 2 page back, 3 page on, 4 and 5 to `position`,
  // 6 to the minimum, 7 to the maximum.
  void scroll(int code, int position);
};

class TDays : public TRange {
 public:
  explicit TDays(TPlan* owner) : TRange(owner, 0) {}
  int day_width = 19;
  int offset = 20;
  int min_day = 0;
  int max_day = 0;
  int scale = 1;  // 1 days, 2 weeks, 3 months and quarters

  void update() override;
  int min_value() const override { return min_day; }
  int max_value() const override { return max_day; }
  void set_min_value(int value) override;
  void set_max_value(int value) override;
  void set_first(int value) override;
};

// --- rows, works, links

struct TWork {
  int start = 0;
  int stop = 0;  // the day after the last; stop == start makes a milestone
  TColor color = clNotSet;
  int kind = 0;  // 0 ordinary, 1 summary
  TRow* row = nullptr;
  int id = 0;
  int not_before = 0;
  int not_after = 0;
  bool critical = false;

  bool is_milestone() const { return start == stop; }
  Rect rect(int day_offset) const;
  bool is_shown() const;
  QPoint anchor(int end) const;  // 0 start, 1 stop
  void invalidate() const;
};

struct TRow {
  Smp_Node_Ex* node = nullptr;
  TRows* rows = nullptr;
  std::vector<TWork> works;
  int index = 0;

  int top() const;
  bool is_shown() const;
  void invalidate() const;
  void invalidate_chart() const;
  bool has_plain_work() const;
  TWork* work_at(int x);
  // 0 start, 1 stop, 3 none; with the distance and the work.
  int nearest_end(int x, bool only_selected, int& distance, TWork*& work);
  // 0 or 1 near a start or stop, 2 inside a work, 3 none (mode 1: only the selected work;
  // mode 2: a wide grab distance).
  int hit_work(int x, int mode, TWork** found = nullptr);
  TPlan* plan() const;
};

class TRows : public TRange {
 public:
  explicit TRows(TPlan* owner) : TRange(owner, 1) {}
  ~TRows() override { clear(); }

  int row_height = 24;
  int inset = 4;
  std::vector<std::unique_ptr<TRow>> items;
  std::map<const Smp_Node_Ex*, int> index_of;

  int count() const { return static_cast<int>(items.size()); }
  TRow* at(int index) const {
    return index >= 0 && index < count() ? items[static_cast<std::size_t>(index)].get() : nullptr;
  }
  TRow* add_row(Smp_Node_Ex* node);
  void clear();

  void update() override;
  int min_value() const override { return 0; }
  int max_value() const override { return count(); }
  void set_min_value(int) override {}
  void set_max_value(int) override {}
  void set_first(int value) override;
};

enum TLinkType : int { ltStart, ltStop };

struct TLink {
  TLinkType type_a = ltStop;
  int day_a = 0;
  int row_a = -1;
  TWork* work_a = nullptr;
  TLinkType type_b = ltStart;
  int day_b = 0;
  int row_b = -1;
  TWork* work_b = nullptr;
  int lag = 0;
  TColor color = 0;
  bool selected = false;
  bool hot = false;
  TPlan* plan = nullptr;
  bool double_line = false;
  bool critical = false;
  bool dot_free_days = false;

  // The colour it is drawn in: red while hot, the focus colour while selected, the critical
  // colour, else its own.
  TColor current_color() const;
  void invalidate() const;
  Rect button_rect(bool at_a) const;
};

class TLinks : public std::vector<TLink> {
 public:
  void select_for(const TWork* work);
};

struct TLinkButton {
  Rect rect;
  TLink* link = nullptr;
};

class TLinkButtons : public std::vector<TLinkButton> {
 public:
  TLink* hit(int x, int y) const;
};

struct TDateLabel {
  TColor color = 0;
  double date = 0;
};
using TDateLabels = std::vector<TDateLabel>;

// --- columns

enum TEditorType : int { etNone, etText, etMultiLine, etNumber, etDateTime, etBool };

// What a held mouse button is doing in the plan; hovering the day header counts as one, since the
// moves that follow are handled the same way.
enum class Plan_Drag { idle, link, move_work, resize_column, move_column, day_hover, pan };

class TColumns;

class TColumn {
 public:
  TColumn(TColumns* owner, int id) : columns_(owner), id_(id) {}

  const std::u16string& Caption() const { return caption_; }
  void set_Caption(const std::u16string& text);
  const std::u16string& Mask() const { return mask_; }
  void set_Mask(const std::u16string& text);
  int Width() const { return width_; }
  void set_Width(int width);
  bool Visible() const { return visible_; }
  void set_Visible(bool visible);
  bool DrawTree = false;
  TEditorType Editor = etNone;
  int LinkedColumn = -1;

  int left = 0;
  int default_width = 0;
  bool default_visible = true;

  int id() const { return id_; }  // collection id: creation order
  int index() const;               // position in the collection
  const std::u16string& GetDisplayName() const { return caption_; }
  virtual void reset_width();
  virtual ~TColumn() = default;

  TColumn* next_visible() const;
  TColumn* prev_visible(bool from_zero) const;

 private:
  TColumns* columns_;
  int id_;
  std::u16string caption_;
  std::u16string mask_;
  int width_ = 64;
  bool visible_ = true;
};

class TColumns {
 public:
  explicit TColumns(TPlan* owner) : plan_(owner) {}

  int total = 0;
  int header_height = 50;
  int min_width = 15;
  int fixed = 1;

  TColumn* add();
  int count() const { return static_cast<int>(items_.size()); }
  TColumn* at(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  TColumn* by_id(int id) const;
  int index_of(const TColumn* column) const;
  // Moves the column to the collection index.
  void move(TColumn* column, int index);
  void Update();
  TColumn* first_visible(bool from_zero) const;
  TColumn* last_visible(bool from_zero) const;
  // Copies captions, masks, widths, flags and order of another collection.
  void assign(const TColumns& other);

  // The stored layout: for every id from 0 to count - 1, (index, width, visible) as three
  // little-endian 32-bit ints; ids without a column write (-1, 0, 0).
  QByteArray layout_bytes() const;
  // Applies a stored layout; false (nothing changed) for a damaged one.
  bool apply_layout(const QByteArray& bytes);
  // Under "Software/Ostrel/Common" of the user's settings; failures are swallowed.
  void save_layout(const std::u16string& value_name) const;
  bool load_layout(const std::u16string& value_name);

  void show_dialog();
  TPlan* plan() const { return plan_; }
  void changed();

 private:
  TPlan* plan_;
  std::vector<std::unique_ptr<TColumn>> items_;
  int next_id_ = 0;
};

// --- cells

struct TEditorValue {
  TEditorType type = etNone;
  std::u16string text;
  int number = 0;
  double date = 0;
  bool bool_value = false;

  bool differs(const TEditorValue& other) const;
};

// Drawing parts of a cell.
enum : unsigned {
  cell_text = 0x01,
  cell_background = 0x02,
  cell_owner_background = 0x04,
  cell_frame = 0x08,
  cell_header_look = 0x20,
  cell_focused = 0x40,
  cell_current_row = 0x80,
};

// Font style bits of a cell.
enum : unsigned { style_bold = 1, style_italic = 2, style_underline = 4, style_strike_out = 8 };

struct TCell : TEditorValue {
  TCell(TRow* row, TColumn* column);
  void set_column(TColumn* column, TColor background);

  TColumn* column = nullptr;
  TRow* row = nullptr;
  Rect rect;
  TColor text_color = 0;
  TColor back_color = clWhite;
  unsigned text_format = 0;
  unsigned font_style = 0;
  unsigned parts = cell_text | cell_background | cell_frame;
  unsigned state = 0;  // bit 0 disabled
  bool disabled() const { return (state & 1) != 0; }
};

enum TOption : unsigned { opDrawWorks = 1, opDrawLinks = 2 };

// --- the control

class TPlan : public QWidget {
 public:
  explicit TPlan(QWidget* parent = nullptr);
  ~TPlan() override;

  // Events.
  std::function<void(TPlan*, TCell&)> OnCellSetData;
  std::function<void(TPlan*, TRow&)> OnGetWorks;
  std::function<void(TPlan*, TLinks&)> OnGetLinks;
  std::function<void(TPlan*, Smp_Node_Ex*, bool&)> OnGetNodeVisible;
  std::function<void(TPlan*, TWork*, TLinkType, TWork*, TLinkType)> OnSetLink;
  std::function<void(TPlan*, TWork*, int)> OnMoveWork;
  std::function<bool(TPlan*, TWork*)> OnSelectWork;
  std::function<bool(TPlan*, TRow*, TColumn*)> OnSelectCell;
  std::function<bool(TPlan*, int)> OnWorkingDay;
  std::function<void(TPlan*, Smp_Node_Ex*)> OnTreeSign;
  std::function<bool(TPlan*, TRow*, TColumn*, const TEditorValue&)> OnEditorExit;
  std::function<void(TPlan*, Canvas&, const Rect&, const TCell&)> OnDrawBackground;

  Ost_Colors& Colors() { return *colors_; }
  void set_Colors(const Ost_Colors& colors);
  TColumns& Columns() { return columns_; }
  unsigned Options() const { return options_; }
  void set_Options(unsigned options);
  // Popups 0 work, 1 link, 2 plan, 3 days, 4 grid.
  void set_popup(int index, QMenu* menu);
  void set_Images(Image_List* images);
  Image_List* Images() const { return images_; }
  void set_CheckImages(Image_List* images) { check_images_ = images; }
  Image_List* CheckImages() const { return check_images_; }
  // Picture indexes 0 link, 1 pin, 2 checked, 3 unchecked, 4 deadline.
  void set_image_index(int which, int index);
  int image_index(int which) const { return image_indexes_[which]; }

  // Owner settings.
  void set_start_date(double date);
  double start_date() const { return start_date_; }
  void set_relative(bool relative);
  bool relative() const { return relative_; }
  void set_layout_key(const std::u16string& key);
  TDateLabels& date_labels() { return date_labels_; }
  void set_scale(int scale);
  void set_day_width(int width);
  void set_step(int step);
  void set_day_range(int min_day, int max_day);
  int pin_day() const { return pin_day_; }
  TLink* hot_link() const { return hot_link_; }

  TDays& days() { return days_; }
  TRows& rows() { return rows_; }
  TLinks& links() { return links_; }
  TLinkButtons& link_buttons() { return link_buttons_; }
  TRow* current_row() const { return current_row_; }
  TColumn* current_column() const { return current_column_; }
  TWork* selected_work() const { return selected_work_; }
  Plan_Drag drag_state() const { return drag_; }
  QWidget* editor() const { return editor_; }

  // Rebuilds the rows, works and links from the tree (null empties the plan).
  void set_tree(Smp_Node* root);
  bool select_cell(TRow* row, TColumn* column);
  bool select_work(TWork* work);
  void rows_down(int n);
  void rows_up(int n);
  void start_edit(TRow* row, TColumn* column, int key);
  void end_edit(bool accept);

  // Geometry.
  int day_x(int day, bool clamp = false) const;
  int row_y(int index) const;
  int x_day(int x) const;
  int y_row(int y) const;
  TRow* row_at(int y) const;
  TColumn* column_at(int x) const;
  void for_each_shown_row(const std::function<void(TRow&)>& call) const;
  int client_width() const { return client_width_; }
  int client_height() const { return client_height_; }
  bool is_working_day(int day);

  // Repaint requests (no erase).
  void invalidate_grid();
  void invalidate_chart();
  void invalidate_points(QPoint a, QPoint b);
  void invalidate_square(QPoint p, int half);
  void invalidate_rect(const Rect& r);
  void suspend_painting(bool on);

  QScrollBar* scroll_bar(int bar) const;
  void hide_hint();
  TColor line_color() const { return line_color_; }
  TColor separator_color() const { return separator_color_; }
  // The off-screen picture (tests and pictures).
  const QImage& buffer() const { return buffer_; }
  int auto_scroll_interval() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TRange;
  friend class TColumns;
  friend struct TWork;

  void colors_changed();
  void update_layout();
  void show_popup(int index, int x, int y, bool mark);
  void start_auto_scroll(bool days, bool forward, int distance);
  void stop_auto_scroll();
  void auto_scroll_tick();
  void cancel_drag();
  void show_cell_hint(TRow* row, TColumn* column);
  void set_cursor_shape(Qt::CursorShape shape);

  // Painting (plan_paint.cpp).
  void full_paint();
  void paint_headers(Canvas& c);
  void paint_row_cells(Canvas& c, TRow& row);
  void paint_chart_background(Canvas& c, int bottom);
  void paint_day_scale(Canvas& c, int bottom);
  void paint_hover_bubble(Canvas& c);
  void paint_works(Canvas& c, TRow& row);
  void paint_pin(Canvas& c);
  void paint_links(Canvas& c);
  void paint_link(Canvas& c, TLink& link);
  void paint_handles(Canvas& c);
  void paint_drag_overlay(Canvas& c);

  // One handler per drag: a mouse move, the release, and what it draws over the buffer (null:
  // nothing). A drag that repaints all keeps the buffer fresh while it runs.
  struct Drag_Handler {
    void (TPlan::*move)(int x, int y);
    void (TPlan::*release)(int x, int y);
    void (TPlan::*overlay)(Canvas& c);
    bool repaints_all;
  };
  static const Drag_Handler& drag_handler(Plan_Drag drag);
  void move_link(int x, int y);
  void release_link(int x, int y);
  void move_work(int x, int y);
  void release_work(int x, int y);
  void move_resize(int x, int y);
  void release_resize(int x, int y);
  void move_column(int x, int y);
  void release_column(int x, int y);
  void move_day_hover(int x, int y);
  void move_pan(int x, int y);
  void release_pan(int x, int y);
  void paint_link_drag(Canvas& c);
  void paint_moved_work(Canvas& c);
  void paint_resize_line(Canvas& c);
  void paint_drop_line(Canvas& c);
  int drag_line_bottom() const;

  std::unique_ptr<Ost_Colors> colors_;
  TColor header_top_color_ = 0, header_bottom_color_ = 0;
  TColumns columns_;
  TDays days_;
  TRows rows_;
  TLinks links_;
  Smp_Node* root_ = nullptr;
  double start_date_ = 0;
  bool relative_ = true;
  TDateLabels date_labels_;
  QImage buffer_;
  bool painting_suspended_ = false;
  bool needs_repaint_ = true;
  Plan_Drag drag_ = Plan_Drag::idle;
  unsigned options_ = opDrawWorks | opDrawLinks;
  QWidget* hint_ = nullptr;

  int drag_end_type_ = 0, drag_row_ = 0, drag_day_ = 0, target_row_ = 0, target_day_ = 0;
  bool snapped_ = false;
  int down_x_ = 0, down_y_ = 0;
  int client_width_ = 0, client_height_ = 0;
  QPointer<QMenu> popups_[5];
  TRow* current_row_ = nullptr;
  TColumn* current_column_ = nullptr;
  TWork* selected_work_ = nullptr;
  TLink* hot_link_ = nullptr;
  int pin_day_ = -1;
  bool pin_shown_ = false;
  QPointer<Image_List> images_;
  QPointer<Image_List> check_images_;
  int image_indexes_[5] = {-1, -1, -1, -1, -1};
  TLinkButtons link_buttons_;
  int chooser_width_ = 16;
  Rect chooser_rect_;
  bool chooser_down_ = false;
  bool header_down_ = false;
  TColor line_color_ = 0, separator_color_ = 0;
  std::u16string layout_key_;
  QTimer* scroll_timer_ = nullptr;
  int mouse_x_ = 0, mouse_y_ = 0;
  QWidget* editor_ = nullptr;
  QLineEdit* text_editor_ = nullptr;
  QLineEdit* number_editor_ = nullptr;
  QDateEdit* date_editor_ = nullptr;
  TEditorValue edit_value_;
  int grab_x_ = 0, grab_x_clamped_ = 0, move_offset_ = 0;
  int resize_grab_ = 0, resize_x_ = 0;
  TColumn* resized_column_ = nullptr;
  int drop_x_ = 0;
  TColumn* dragged_column_ = nullptr;
  TColumn* target_column_ = nullptr;
  int hover_day_ = 0;
  std::u16string hover_text_;
  TColor hover_color_ = clWhite;
  bool scroll_forward_ = false, scroll_rows_ = false;
  int pan_first_ = 0, pan_x_ = 0;
  TRow* hint_row_ = nullptr;
  TColumn* hint_column_ = nullptr;
  bool hint_shown_ = false;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
};

// Critical colours of works and links.
inline constexpr TColor plan_critical_fill = 5398271;
inline constexpr TColor plan_critical_line = 1977855;

}  // namespace Ost
