/*
 * Keeps one context in force for the whole program: a scope sets it and puts the previous one
 * back, so scopes must end in reverse order; with none set, a default applies.
 */
#include "grids/grids_context.h"

namespace {

const Grids_Context k_default_grids_context;
Grids_Context* grids_in_force = nullptr;

}  // namespace

const Grids_Context& grids_context() {
  return grids_in_force ? *grids_in_force : k_default_grids_context;
}

Grids_Context* grids_context_in_force() { return grids_in_force; }

Grids_Context_Scope::Grids_Context_Scope(Grids_Context& context) : previous_(grids_in_force) {
  grids_in_force = &context;
}

Grids_Context_Scope::~Grids_Context_Scope() { grids_in_force = previous_; }
