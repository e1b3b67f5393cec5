#pragma once
// The frame's rules that need no GL: the budgets, the driver message, the progress total and
// the selection-size text.
#include <cstdint>
#include <string>

#include "render/view_options.h"

namespace frame_rules {

enum class Budget { idle, zooming, fast };

// Seconds one paint may draw: idle 1/4; zooming 1/8 (touch 1/12); fast 1/12 (touch 1/16).
double budget_of(Budget budget, bool touch_mode);

// Key of the message about the driver, or null: a software renderer ("GDI Generic") asks for
// drivers, a version below 2.1 for newer ones.
const char* driver_message_key(const char* gl_renderer, const char* gl_version);
bool driver_message_is_error(const char* key);

// Work units of a whole frame for the progress line, n products.
uint64_t progress_total(uint64_t n, const ViewOptions& options);

// The size of the selection in km, m, cm or mm, rounded to whole units ("12 txt_m" translated).
std::u16string selection_size_text(double size);

}  // namespace frame_rules
