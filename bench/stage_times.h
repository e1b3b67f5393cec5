#pragma once
// The open-file pipeline's stages as the tools print them: each stage's wall seconds beside the
// process's CPU seconds in it ("read_s", "read_cpu_s", ...).
#include <array>
#include <cstdio>

#include "ifc/open_file.h"

struct Stage_Figure {
  const char* name;
  double wall_s;
  double cpu_s;
};

inline std::array<Stage_Figure, 5> stage_figures(const Load_Stage_Times& t) {
  return {{{"read", t.read_s, t.read_cpu_s},
           {"tree", t.tree_s, t.tree_cpu_s},
           {"layers", t.layers_s, t.layers_cpu_s},
           {"geometry", t.geometry_s, t.geometry_cpu_s},
           {"rows", t.rows_s, t.rows_cpu_s}}};
}

inline double stage_wall_total(const Load_Stage_Times& t) {
  double total = 0;
  for (const Stage_Figure& f : stage_figures(t)) total += f.wall_s;
  return total;
}

inline double stage_cpu_total(const Load_Stage_Times& t) {
  double total = 0;
  for (const Stage_Figure& f : stage_figures(t)) total += f.cpu_s;
  return total;
}

inline void print_stage_times(const Load_Stage_Times& t) {
  for (const Stage_Figure& f : stage_figures(t))
    std::printf("%s_s=%.3f\n%s_cpu_s=%.3f\n", f.name, f.wall_s, f.name, f.cpu_s);
}
