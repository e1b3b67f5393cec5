#include "ifc/geometry_run_context.h"

namespace {

thread_local Geometry_Run_Context thread_defaults;
thread_local Geometry_Run_Context* current_run = nullptr;

}  // namespace

Geometry_Run_Context& current_geometry_run() {
  return current_run ? *current_run : thread_defaults;
}

Geometry_Run_Scope::Geometry_Run_Scope(Geometry_Run_Context& context) : previous_(current_run) {
  current_run = &context;
}

Geometry_Run_Scope::~Geometry_Run_Scope() { current_run = previous_; }
