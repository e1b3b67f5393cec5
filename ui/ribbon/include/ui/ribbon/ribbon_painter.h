#pragma once
// The ribbon's colour schemes and the painter of its button faces. Public so that custom-drawn
// buttons elsewhere (the skin's own buttons) look like the ribbon's.

#include <QColor>
#include <QRect>

#include <string_view>

class QPainter;

enum class Ribbon_Accent { blue, yellow };

// One colour scheme: "Blue", "Silver", "LightGray" (flat) or "Black" (dark).
struct Ribbon_Scheme {
  const char* name = "Blue";
  bool flat = false;
  bool dark = false;
  QColor window;         // behind the tab row
  QColor panel;          // the groups' page
  QColor panel_edge;     // frame of the page and group dividers
  QColor group_caption;  // band of a group's caption
  QColor text;
  QColor text_disabled;
  QColor tab_active;     // face of the active tab (joins the page)
  QColor hot;            // face under the mouse
  QColor hot_edge;
  QColor pressed;        // face while pressed
  QColor checked;        // face of a button that is down
  QColor checked_hot;
  QColor accent;         // focus marks, selected gallery entries, the application button
  QColor accent_text;    // text on the accent
  QColor menu;           // popups (menus, galleries, the application menu)
  QColor menu_pane;      // the application menu's side pane
};

// The scheme of that name with that accent; an unknown name gives "Blue".
Ribbon_Scheme ribbon_scheme(std::string_view name, Ribbon_Accent accent = Ribbon_Accent::blue);
// True for the four names a scheme can be picked by.
bool is_ribbon_scheme_name(std::string_view name);

enum class Button_Look { normal, hot, pressed, checked, checked_hot, disabled };

// Parts of a button the painter draws: the whole face of a small or large button, the main part
// and the arrow part of a split button, and the drop-down arrow itself.
enum class Button_Part { small_face, large_face, split_main, split_arrow, drop_arrow };

class Ribbon_Painter {
 public:
  explicit Ribbon_Painter(const Ribbon_Scheme& scheme) : scheme_(scheme) {}
  const Ribbon_Scheme& scheme() const { return scheme_; }

  // Draws `part` in `look` into `rect`. A normal or disabled face draws nothing (the page shows
  // through), except the arrow, which is always drawn.
  void draw(QPainter& painter, const QRect& rect, Button_Part part, Button_Look look) const;
  // The colour of a button's text in that look.
  QColor text_colour(Button_Look look) const;

 private:
  Ribbon_Scheme scheme_;
};
