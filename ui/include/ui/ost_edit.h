#pragma once
// The library's text edits: Ost_standard_edit (single line), Ost_line_edit (with the saved text
// and a published character filter) and Ost_multi_edit (several lines, which can also turn line
// breaks into spaces). All follow the entry conventions: colour pairs with the focus, insert or
// overwrite typing, Enter moves on, Escape restores the text of entry, F4 clicks the edit's
// button, a refusable exit, and the binding to an editors grid.

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

#include "foundation/gui/insert_mode.h"
#include "ui/edit_conventions.h"
#include "ui/grid_editor.h"

class Ost_edit_button;

class Ost_standard_edit : public QLineEdit, public Insert_Mode_Control, public Grid_Editor {
 public:
  explicit Ost_standard_edit(QWidget* parent = nullptr);
  ~Ost_standard_edit() override;

  TExpandEvent OnExit;

  // --- conventions
  void set_color(int index, TColor color);
  TColor color(int index) const;
  void set_insert_mode(bool insert) override { insert_mode_ = insert; }
  bool InsertMode() const { return insert_mode_; }
  bool Aborted() const { return aborted_; }
  bool AutoSelect() const { return auto_select_; }
  void set_auto_select(bool on) { auto_select_ = on; }
  bool DefaultPopup() const { return default_popup_; }
  void set_default_popup(bool on) { default_popup_ = on; }
  // A menu of the application shown instead of the standard one (unless DefaultPopup).
  void set_popup_menu(QMenu* menu) { popup_menu_ = menu; }
  // Without the three-dimensional frame the edit draws a one-pixel border in the border colours.
  bool Ctl3D() const { return ctl3d_; }
  void set_ctl3d(bool on);
  void select_next() { ::select_next(this); }
  // Focuses the edit only when it and its parents are shown and enabled.
  void SetFocus();

  // --- the button inside the right edge
  Ost_edit_button* Button() const { return button_; }
  void set_show_button(bool show);
  bool get_show_button() const;
  void SetEditRect();

  // --- character filter (empty: every character)
  const QString& CharRange() const { return char_range_; }
  virtual void set_char_range(const QString& range) { char_range_ = range; }
  // Swallows (nulls) a typed character the range does not allow.
  virtual void check_char_range(QChar& character);

  virtual void save_contents() {}
  virtual void return_contents() {}

  // --- Grid_Editor
  Ost_grid_capability& grid_capability() override { return capability_; }
  QWidget* editor_widget() override { return this; }
  QString editor_text() const override { return text(); }
  void set_editor_text(const QString& text) override { setText(text); }
  void set_editor_font(const QFont& font) override { setFont(font); }
  bool selects_all_on_entry() const override { return auto_select_; }
  void move_caret_to_end() override { end(false); }
  void place_editor(const QRect& rect) override { setGeometry(rect); }
  void set_editor_margins(int left, int right) override;
  void adopt_by_grid() override { set_ctl3d(false); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  // Entry and exit of the conventions; the exit runs from the event loop after the focus left.
  virtual void entry();
  virtual void exit();
  // The single-line exit: OnExit's consent, then the grid binding or the focus back.
  void exit_with_consent();
  // A refused exit: the number field puts its text back.
  virtual void exit_refused() {}
  // Types one character (already filtered) with overwrite typing.
  void type_character(QChar character);
  void color_update();

  bool save_on_entry_ = true;
  bool aborted_ = false;

 private:
  Edit_Colors colors_ = default_edit_colors();
  QString char_range_;
  bool insert_mode_ = true;
  bool auto_select_ = true;
  bool default_popup_ = false;
  bool ctl3d_ = true;
  bool entered_ = false;
  int grid_margin_left_ = 0;
  Ost_edit_button* button_ = nullptr;
  QPointer<QMenu> popup_menu_;
  Ost_grid_capability capability_{*this};
};

class Ost_line_edit : public Ost_standard_edit {
 public:
  explicit Ost_line_edit(QWidget* parent = nullptr) : Ost_standard_edit(parent) {}

  void save_contents() override { saved_text_ = text(); }
  void return_contents() override { setText(saved_text_); }
  const QString& get_old_text() const { return saved_text_; }

 protected:
  // Modified = the text differs from the saved one (a locale-aware comparison).
  void exit() override;

  QString saved_text_;
};

// Each run of line breaks becomes one space; trailing spaces and control characters go.
void flush_return(QString& text);

class Ost_multi_edit : public QPlainTextEdit, public Insert_Mode_Control, public Grid_Editor {
 public:
  explicit Ost_multi_edit(QWidget* parent = nullptr);
  ~Ost_multi_edit() override;

  TExpandEvent OnExit;
  // Fired by every change of the text.
  std::function<void(QObject*)> OnChange;

  void set_color(int index, TColor color);
  TColor color(int index) const;
  void set_insert_mode(bool insert) override { insert_mode_ = insert; }
  bool InsertMode() const { return insert_mode_; }
  bool Aborted() const { return aborted_; }
  bool AutoSelect() const { return auto_select_; }
  void set_auto_select(bool on) { auto_select_ = on; }
  bool DefaultPopup() const { return default_popup_; }
  void set_default_popup(bool on) { default_popup_ = on; }
  void set_popup_menu(QMenu* menu) { popup_menu_ = menu; }
  bool Ctl3D() const { return ctl3d_; }
  void set_ctl3d(bool on);
  // Off: Enter moves on and Ctrl+Enter types a line break.
  bool WantReturns() const { return want_returns_; }
  void set_want_returns(bool on) { want_returns_ = on; }
  // Up and Down go to the grid (with Ctrl: move the caret); off: the other way round.
  bool ArrowGoToNextCtrl() const { return arrow_next_; }
  void set_arrow_go_to_next_ctrl(bool on) { arrow_next_ = on; }
  bool FlushReturns() const { return flush_returns_; }
  void set_flush_ret(bool on);
  bool Modified() const { return document()->isModified(); }
  virtual void select_next() { ::select_next(this); }

  Ost_edit_button* Button() const { return button_; }
  void set_show_button(bool show);
  bool get_show_button() const;
  void SetEditRect();

  // The text, passed through flush_return with FlushReturns (the control keeps its lines).
  QString getText() const;
  void setText(const QString& text);

  virtual void save_contents() { saved_text_ = getText(); }
  virtual void return_contents() { setText(saved_text_); }

  // --- Grid_Editor
  Ost_grid_capability& grid_capability() override { return capability_; }
  QWidget* editor_widget() override { return this; }
  QString editor_text() const override { return getText(); }
  void set_editor_text(const QString& text) override { setText(text); }
  void set_editor_font(const QFont& font) override { setFont(font); }
  bool selects_all_on_entry() const override { return auto_select_; }
  void move_caret_to_end() override;
  void place_editor(const QRect& rect) override;
  void set_editor_margins(int, int) override {}
  void adopt_by_grid() override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  virtual void entry();
  virtual void exit();
  // The text changed: OnChange, then the bound grid's row follows the editor's height.
  virtual void change();
  // Runs the multi-line edit's own key handling (derived edits call it after theirs).
  void multi_key_down(QKeyEvent* event);
  void color_update();
  void select_all_text();

  bool save_on_entry_ = true;
  bool aborted_ = false;
  bool entered_ = false;
  // The exit consent is not asked while a hidden editor hands the focus to its grid.
  bool exit_consent_off_ = false;
  QString saved_text_;

 private:
  Edit_Colors colors_ = default_edit_colors();
  bool insert_mode_ = true;
  bool auto_select_ = true;
  bool default_popup_ = false;
  bool ctl3d_ = true;
  bool want_returns_ = true;
  bool arrow_next_ = false;
  bool flush_returns_ = false;
  Ost_edit_button* button_ = nullptr;
  QPointer<QMenu> popup_menu_;
  Ost_grid_capability capability_{*this};
};
