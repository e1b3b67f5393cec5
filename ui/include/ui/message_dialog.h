#pragma once
// The program's message dialog, used in place of the system message box: one label per text
// line, an icon, a grid of buttons (standard ones by the message-box flags, captions from the
// library texts or the caller, and extra caller-defined ones), an optional don't-show-again box,
// and the whole text for screen readers.

#include <QString>

#include <string_view>
#include <vector>

#include "foundation/gui/accessible.h"
#include "foundation/gui/size_form.h"
#include "foundation/ui_services.h"
#include "ui/headless_services.h"

class QCheckBox;
class QLabel;
class QPushButton;
class Ost_Panel;

class Tdlg_message : public TSizeForm {
 public:
  // Builds the dialog: flags & 0x0F the button set (sets without standard buttons show set 0's
  // OK), flags & 0xF0 the icon; `extras` the captions of extra buttons, "|" between them;
  // `captions` the captions of the standard buttons in order ("|" between, an empty entry keeps
  // the default). A caption starting with "#" makes its button the escape button, then "$" the
  // default button. With `with_dont_show` the check box is shown.
  Tdlg_message(std::u16string_view text, std::u16string_view caption, unsigned flags,
               std::u16string_view extras, std::u16string_view captions, bool with_dont_show,
               QWidget* parent = nullptr);

  // The identifier of the pressed button (standard: 1, 2, 6, 7; extra k: -1 - k), or 0 while
  // none was pressed. Closing without a button answers with the escape button's identifier.
  int result_id() const { return result_; }
  bool dont_show_checked() const;

  const std::vector<QPushButton*>& buttons() const { return buttons_; }
  const std::vector<QLabel*>& labels() const { return labels_; }
  QPushButton* escape_button() const { return escape_; }
  QPushButton* default_button() const { return default_; }
  bool icon_shown() const;
  const QString& message_text() const { return text_; }
  QCheckBox* dont_show_box() const { return check_dont_show_; }
  QWidget* message_panel() const;
  int buttons_width() const { return buttons_width_; }
  int text_width() const { return text_width_; }

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void create_buttons(unsigned flags, std::u16string_view extras, std::u16string_view captions);
  void create_text_lines(std::u16string_view text);
  void layout_main();
  void click(QPushButton* button);

  QString text_;
  int result_ = 0;
  int buttons_width_ = 0;  // B
  int text_width_ = 0;     // T
  int space_height_ = 1;
  int main_height_ = 0;
  std::vector<QPushButton*> buttons_;
  std::vector<QLabel*> labels_;
  QPushButton* escape_ = nullptr;
  QPushButton* default_ = nullptr;
  QPushButton* last_standard_ = nullptr;
  Ost_Panel* pnl_btns_ = nullptr;
  Ost_Panel* pnl_line_ = nullptr;
  Ost_Panel* pnl_main_ = nullptr;
  Ost_Panel* pnl_icon_ = nullptr;
  Ost_Panel* pnl_message_ = nullptr;
  Ost_Panel* pnl_space_ = nullptr;
  QLabel* image_ = nullptr;
  QCheckBox* check_dont_show_ = nullptr;
};

// The dialog's accessible object: the whole message as its name, no children, role Window.
class MessageBoxAccessible : public Accessible {
 public:
  explicit MessageBoxAccessible(Tdlg_message* dialog);
  int child_count() const override { return 0; }
  QString child_name(int) const override { return {}; }
  QAccessible::Role child_role(int) const override { return QAccessible::Window; }
  QAccessible::State child_state(int) const override;
  int focus_child() const override { return 0; }
  QString text(QAccessible::Text kind) const override;

 private:
  Tdlg_message* dialog_;
};

// The error icon of the message-box flags.
inline constexpr unsigned message_icon_error_flag = 0x10;

// Shows the dialog modally and returns the pressed button's identifier. With `dont_show` the
// check box is shown and its final state stored there.
int show_message_dialog(std::u16string_view text, std::u16string_view caption, unsigned flags,
                        std::u16string_view extras = {}, std::u16string_view captions = {},
                        bool* dont_show = nullptr);

// The program's services on Qt: numbered warnings in the message dialog, events pumped by the
// application, the wait dialog behind every Progress_Bar.
class Qt_Ui_Services final : public Ui_Services {
 public:
  int show_warning(int row, Warning_Args args) override;
  std::unique_ptr<Wait_Window> open_wait_window(bool with_stop, int row,
                                                Warning_Args args) override;
  void pump_events() override;
};
