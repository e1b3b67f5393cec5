#pragma once
// The please-wait window of long main-thread work: a message from the warning table, optionally
// a bar from 0 to 100 and a Stop button, and a busy indicator at the left or on top. Shown
// modeless while the other windows take no input; the work calls back regularly, and those calls let
// the application handle its events at most every 200 ms. Every running timer of the top-level
// windows is paused while it is shown, and quit and close requests wait until the last wait
// dialog has gone.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/gui/size_form.h"
#include "foundation/ui_services.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class Ost_Panel;
class Ost_progress_bar;

// Milliseconds of a steady clock.
using Wait_Clock = std::function<std::int64_t()>;

// While one lives (wait dialogs, event pumps), quit requests and the closing of windows other
// than wait dialogs are held back; when the last one goes they are replayed in order from the
// event loop.
class Quit_Hold {
 public:
  Quit_Hold();
  ~Quit_Hold();
  Quit_Hold(const Quit_Hold&) = delete;
  Quit_Hold& operator=(const Quit_Hold&) = delete;

  // True while any hold lives.
  static bool active();
};

class Tdlg_wait_bar : public TSizeForm, public Wait_Window {
 public:
  // Flag bits of set_up.
  static constexpr int flag_animation = 1;
  static constexpr int flag_bar = 4;
  static constexpr int flag_stop = 8;
  // Messages are handled at most this often while the bar moves.
  static constexpr int pump_interval_ms = 200;
  // The least width while the bar is shown.
  static constexpr int bar_min_width = 500;

  // Centred on the owner when shown; without one on the main form, else on the window that was
  // active, else on the screen.
  explicit Tdlg_wait_bar(QWidget* owner = nullptr);
  ~Tdlg_wait_bar() override;

  // Styles 1-3: indicator at the left; 4-8: indicator on top; 0 and 9 up: the message alone, or
  // the indicator on top with flag_animation. An empty heading hides the heading line.
  void set_up(const QString& heading, int style, int flags, int row, Warning_Args args);
  // set_up, then shown without a modal loop; the windows open now take no input until it is
  // hidden. Returns true.
  bool show_modeless(const QString& heading, int style, int flags, int row, Warning_Args args);
  // Unblocks, resumes the paused timers, re-activates the window active before, hides.
  void hide_modeless();

  // Handles pending events when 200 ms have passed since the last time, or the bar is at 100,
  // or this is the first call since showing. False once Stop was pressed.
  bool pump();
  bool stopped() const { return stopped_; }

  // Wait_Window: the position is clamped to 0-100.
  bool set_position(int value) override;
  void set_text(int row, Warning_Args args) override;
  void set_caption(std::u16string_view caption) override;

  void apply_style() override;

  // The application's main form (null: none), which the application names: Qt knows no such
  // window. Only a weak reference is kept.
  static void set_main_form(QWidget* form);

  // The clock of every wait dialog (tests install their own); an empty one restores the steady
  // clock.
  static void set_clock(Wait_Clock clock);

  // For tests and pictures.
  QString message() const;
  QString heading() const;
  int heading_height() const;
  bool bar_shown() const;
  bool stop_shown() const;
  int layout_style() const { return layout_; }
  QPushButton* stop_button() const { return btn_stop_; }
  int bar_position() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override {}  // the dialog never closes itself

 private:
  enum Layout { layout_left, layout_top, layout_text_only };

  void stop_clicked();
  void pause_timers();
  void resume_timers();
  void centre();
  QLabel* message_label() const;
  int heading_height_for(int width) const;

  QPointer<QWidget> owner_;
  QPointer<QWidget> previous_active_;
  std::vector<QPointer<QTimer>> paused_timers_;
  std::optional<std::int64_t> last_pump_;
  bool stopped_ = false;
  bool modeless_ = false;
  std::optional<Quit_Hold> hold_;
  bool blocking_input_ = false;
  Layout layout_ = layout_text_only;

  Ost_Panel* pnl_stop_ = nullptr;
  Ost_Panel* pnl_separator_ = nullptr;
  QPushButton* btn_stop_ = nullptr;
  Ost_Panel* pnl_main_ = nullptr;
  Ost_Panel* pnl_message_ = nullptr;
  QLabel* txt_heading_ = nullptr;
  Ost_Panel* pnl_anim_left_ = nullptr;
  Ost_progress_bar* spinner_left_ = nullptr;
  QLabel* txt_message_right_ = nullptr;
  Ost_Panel* pnl_anim_top_ = nullptr;
  Ost_progress_bar* spinner_top_ = nullptr;
  QLabel* txt_message_bottom_ = nullptr;
  Ost_Panel* pnl_no_anim_ = nullptr;
  QLabel* txt_message_ = nullptr;
  Ost_Panel* pnl_progress_bar_ = nullptr;
  QProgressBar* bar_progress_ = nullptr;
};
