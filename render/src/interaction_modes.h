#pragma once
// Kinds of interaction mode the mouse handling tells apart.
#include "render/view_options.h"

namespace interaction_modes {

inline bool is_cut(InteractionMode mode) { return mode >= 1 && mode <= 5; }
inline bool is_measure(InteractionMode mode) { return mode >= 6 && mode <= 18; }

}  // namespace interaction_modes
