// The schedule tab: the day track bar, its day edits, the speed of the day timer and the repeat
// flag. The tab stays hidden; playing a schedule is not built, so the play command and the
// timer's tick do nothing.
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "dialogs/help_links.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

void Tfrm_ifc_view::wire_schedule_commands() {
  timer_schedule = new QTimer(this);
  timer_schedule->setInterval(250);
}

void Tfrm_ifc_view::set_up_day_bar(int bar, int) {
  set_up_controls_.day_bar = bar;
  if (auto* days = qobject_cast<QSlider*>(ribbon->widget(bar))) {
    days->setRange(0, k_schedule_last_day);
    days->setPageStep(10);
    days->setValue(workspace_.schedule_day);
    // A drag of the thumb chooses the day.
    connect(days, &QSlider::valueChanged, this, [this](int day) { workspace_.schedule_day = day; });
  }
}

void Tfrm_ifc_view::set_up_speed_bar(int bar, int) {
  if (auto* speed = qobject_cast<QSlider*>(ribbon->widget(bar))) {
    speed->setRange(0, k_schedule_fastest);
    speed->setValue(workspace_.schedule_speed);
  }
}

void Tfrm_ifc_view::set_up_day_edit(int edit, int) {
  // Any whole number may be typed; the track bar decides whether it is a day.
  if (auto* days = qobject_cast<QSpinBox*>(ribbon->widget(edit)))
    days->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

QSlider* Tfrm_ifc_view::schedule_days() const {
  return qobject_cast<QSlider*>(ribbon->widget(set_up_controls_.day_bar));
}

void Tfrm_ifc_view::show_schedule_day() {
  if (QSlider* days = schedule_days()) days->setValue(workspace_.schedule_day);
}

void Tfrm_ifc_view::tb_schedule_mouse_down() { timer_schedule->stop(); }

void Tfrm_ifc_view::tb_schedule_thumb(int taken) {
  if (taken) tb_schedule_mouse_down();
  else tb_schedule_mouse_up();
}

void Tfrm_ifc_view::tb_schedule_mouse_up() {
  if (workspace_.schedule_playing) timer_schedule->start();
  else timer_schedule->stop();
}

void Tfrm_ifc_view::edit_schedule_day_on_change(int day) {
  // A number that is no day of the track bar is left as typed.
  if (day < 0 || day > k_schedule_last_day) return;
  workspace_.schedule_day = day;
  show_schedule_day();
}

void Tfrm_ifc_view::tb_timeline_speed_change(int speed) {
  workspace_.schedule_speed = speed;
  timer_schedule->setInterval(schedule_timer_interval(k_schedule_fastest, speed));
}

void commands::toggle_repeat(Workspace& w, Tag) { w.schedule_repeat = !w.schedule_repeat; }

void commands::step_day(Workspace& w, Tag days) {
  w.schedule_day = std::clamp(w.schedule_day + int(days), 0, k_schedule_last_day);
  w.services().show_schedule_day();
}
