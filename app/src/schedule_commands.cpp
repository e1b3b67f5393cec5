// The schedule tab: the day track bar, its day edits, the speed of the day timer and the repeat
// flag. The tab stays hidden; playing a schedule is not built, so the play command and the
// timer's tick do nothing.
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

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
  if (auto* days = qobject_cast<QSlider*>(ribbon->widget(bar))) {
    days->setRange(0, 100);
    days->setPageStep(10);
  }
}

void Tfrm_ifc_view::set_up_speed_bar(int bar, int) {
  if (auto* speed = qobject_cast<QSlider*>(ribbon->widget(bar))) {
    speed->setRange(0, 20);
    speed->setValue(15);
  }
}

void Tfrm_ifc_view::set_up_day_edit(int edit, int) {
  // Any whole number may be typed; the track bar decides whether it is a day.
  if (auto* days = qobject_cast<QSpinBox*>(ribbon->widget(edit)))
    days->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

QSlider* Tfrm_ifc_view::schedule_days() const {
  return qobject_cast<QSlider*>(ribbon->widget(control("tb_schedule")));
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
  QSlider* days = schedule_days();
  if (days && day >= days->minimum() && day <= days->maximum()) days->setValue(day);
}

void Tfrm_ifc_view::tb_timeline_speed_change(int) {
  if (auto* speed = qobject_cast<QSlider*>(ribbon->widget(control("tb_timeline_speed"))))
    timer_schedule->setInterval(schedule_timer_interval(speed->maximum(), speed->value()));
}

void Tfrm_ifc_view::btn_day_click(int id) {
  // The track bar keeps the day within its range.
  if (QSlider* days = schedule_days()) days->setValue(days->value() + (id == control("btn_next_day") ? 1 : -1));
}

void commands::toggle_repeat(Workspace& w, Tag) { w.schedule_repeat = !w.schedule_repeat; }
