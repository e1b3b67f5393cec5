// The grids' context: what is in force, the grids' class-wide names onto it, and that nothing
// of one context is left for the next.

#include <gtest/gtest.h>

#include <stdexcept>

#include "grids/grids_config.h"
#include "grids/grids_context.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_save_dialog.h"

namespace {

// The grids' class-wide names, read together.
struct Seen {
  bool touch = Ost_standard_grid::touchMode;
  int min_width = Ost_standard_grid::minColumnWidth;
  int margin = Ost_standard_grid::touchModeMargin;
  Ost_save_dialog* dialog = Ost_column_grid::SaveDialog;
  config::GridsConfig* layouts = config::GridsConfig::Current;
  bool operator==(const Seen&) const = default;
};

TEST(GridsContext, TheNamesShowTheContextInForceAndTheDefaultsAfterIt) {
  const Seen defaults{false, 10, 4, nullptr, nullptr};
  ASSERT_EQ(grids_context_in_force(), nullptr);
  EXPECT_TRUE(Seen() == defaults);
  // Without a context a write has nowhere to go.
  EXPECT_THROW(Ost_standard_grid::touchMode = true, std::logic_error);
  EXPECT_TRUE(Seen() == defaults);

  Ost_save_dialog dialog;
  config::GridsConfig layouts(u"");
  Grids_Context outer{.layouts = &layouts, .save_dialog = &dialog};
  {
    Grids_Context_Scope outer_in_force(outer);
    // The names write the context in force.
    Ost_standard_grid::touchMode = true;
    Ost_standard_grid::minColumnWidth = 25;
    Ost_standard_grid::touchModeMargin = 6;
    EXPECT_TRUE(outer.touch_mode);
    EXPECT_EQ(outer.min_column_width, 25);
    EXPECT_EQ(outer.touch_mode_margin, 6);
    EXPECT_TRUE(Seen() == (Seen{true, 25, 6, &dialog, &layouts}));
    {
      // A context of its own (a test's, a tool's) hides the outer one while it lasts.
      Grids_Context inner;
      Grids_Context_Scope inner_in_force(inner);
      EXPECT_TRUE(Seen() == defaults);
      Ost_column_grid::SaveDialog = &dialog;
      EXPECT_EQ(inner.save_dialog, &dialog);
    }
    EXPECT_TRUE(Seen() == (Seen{true, 25, 6, &dialog, &layouts}));
  }
  EXPECT_TRUE(Seen() == defaults);
}

}  // namespace
