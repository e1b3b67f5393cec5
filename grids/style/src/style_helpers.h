#pragma once
// What the skin and the style applier both do to controls.

#include <QSplitter>

// A pane of the splitter is never made smaller than `size` along the splitter.
void set_splitter_min_size(QSplitter& splitter, int size);
