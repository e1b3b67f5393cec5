#pragma once
// Shared by the dialogs' tests: the test application, the texts the dialogs show, and the
// pictures of what they show (written when CORVANE_SHOTS names a folder).

#include <QDir>
#include <QWidget>

#include <cstdlib>

#include "foundation/localisation.h"
#include "qt_test_application.h"

inline QApplication& dialog_test_application() {
  QApplication& app = test_application();
  Strings& s = global_strings();
  const struct {
    const char* key;
    const char16_t* text;
  } texts[] = {
      {"frm_options", u"Geometry generation parameters"},
      {"lbl_elemnt_type", u"Element type"},
      {"geometry_default_element", u"Basic elements"},
      {"geometry_distribution", u"Distribution elements"},
      {"geometry_reinforcing", u"Reinforcement"},
      {"geometry_columns", u"Columns"},
      {"geometry_beams", u"Beams"},
      {"lbl_circle_segments", u"Circle segments"},
      {"lbl_trim_segments", u"Curve segments"},
      {"lbl_revolve_segments", u"Revolution segments"},
      {"lbl_round_segments", u"Rounding segments"},
      {"geometry_hint_360", u"Number of segments of a full circle (360 degrees)."},
      {"geometry_hint_90", u"Number of segments of a quarter circle (90 degrees)."},
      {"btn_restore_defaults", u"Restore defaults"},
      {"warning.ok", u"OK"},
      {"warning.cancel", u"Cancel"},
      {"txt.close", u"Close"},
      {"runs_on", u"Runs on:"},
      {"lbl_made_by", u"Made for %s"},
      {"update.caption", u"Downloading the update"},
  };
  for (const auto& t : texts) s.set(t.key, t.text);
  return app;
}

// Saves the widget's picture as <name>.png in $CORVANE_SHOTS, when it is set.
inline void save_shot(QWidget& widget, const char* name) {
  const char* folder = std::getenv("CORVANE_SHOTS");
  if (folder == nullptr || *folder == '\0') return;
  QDir().mkpath(folder);
  widget.grab().save(QDir(folder).filePath(QString(name) + ".png"));
}
