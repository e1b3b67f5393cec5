#pragma once
// Progress of the geometry run in the loading window its context took at the start (none outside
// a load: nothing is shown and nothing stops the run).
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_progress.h"

// Warning-table rows of the run's stage texts.
inline constexpr int stage_text_create_geometry = 4;  // "message.CREATE_GEOMETRY"
inline constexpr int stage_text_cut_openings = 5;     // "message.CAT_OPENINGS"
inline constexpr int stage_text_calc_edges = 6;       // "message.CALC_EDGES"
inline constexpr int stage_text_empty = 11;           // "message.ERROR_MESSAGE_EMPTY"

// The percentage, scaled into the window's share when it has one; false once Stop was pressed.
inline bool run_report(const Geometry_Run_Context& run, int percent) {
  Progress_Bar* bar = run.progress;
  if (!bar) return true;
  const int value = bar->range() != 0 ? percent * 100 / bar->range() : percent;
  return bar->set_position(value);
}

// A stage's progress reported one whole percentage after the other, each once and in order, as
// a walk that reports at every step would, however far the count moved between two reports.
class Percent_Steps {
 public:
  // `reported`: the percentage the stage has shown already.
  Percent_Steps(const Geometry_Run_Context& run, int reported) : run_(run), last_(reported) {}
  // Reports every percentage above the last one up to `percent`; false once Stop was pressed.
  bool to(int percent) {
    while (last_ < percent)
      if (!run_report(run_, ++last_)) return false;
    return true;
  }

 private:
  const Geometry_Run_Context& run_;
  int last_;
};

inline void run_stage_text(const Geometry_Run_Context& run, int row) {
  if (Progress_Bar* bar = run.progress) bar->set_text(row);
}
