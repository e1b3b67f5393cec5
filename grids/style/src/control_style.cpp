// The program's style: the row of settings for each kind of control, found from the control's
// own class up through its bases.

#include "grids/style/control_style.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <span>
#include <type_traits>
#include <vector>

#include "grids/grid_base.h"
#include "grids/ost_browse.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_fonts.h"
#include "grids/style/form_skin.h"
#include "reports/ost_print_preview.h"
#include "style_helpers.h"
#include "ui/canvas.h"
#include "ui/edit_conventions.h"
#include "ui/ost_buttons.h"
#include "ui/ost_check_group.h"
#include "ui/ost_combo_edit.h"
#include "ui/ost_edit.h"
#include "ui/ost_lists.h"
#include "ui/ost_painted.h"
#include "ui/ost_tab_set.h"
#include "ui/panels.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/ribbon.h"

namespace {

// The library's fixed blues.
constexpr TColor light_blue = rgb(233, 241, 250);
constexpr TColor border_blue = rgb(141, 178, 227);

// The four tables of one call.
struct Style_Tables {
  // Views only: the tables belong to the program or to the caller of apply_control_style and must
  // outlive the call.
  std::span<Ost_FONT> fonts;
  std::span<TEXT_ELEM> elements;

  // Falls back to the default row when the table has no element n; n itself must be a valid index
  // of the default table.
  const TEXT_ELEM& element(int n) const {
    const TEXT_ELEM* e = text_element(elements, n);
    return e != nullptr ? *e : default_screen_text_elements[static_cast<size_t>(n)];
  }
  // The font element n names; null while the set holds no font there.
  const QFont* font(int n) const {
    // Two steps: the element names a font index, and that index selects the entry in the font set.
    // Several elements can therefore share one font.
    const Ost_FONT* f = font_element(fonts, element(n).font_index);
    return f != nullptr && f->font ? &*f->font : nullptr;
  }
  // 0 when the set has no such entry, so sizes computed from it shrink instead of failing.
  int font_height(int n) const {
    const Ost_FONT* f = font_element(fonts, element(n).font_index);
    return f != nullptr ? f->height : 0;
  }
  TColor text(int n) const { return element(n).text_color; }
  TColor background(int n) const { return element(n).bg_color; }
};

// The registered tables are the program's own, which it changes (the grids' shared table).
Style_Tables tables_of(const Form_Style_Params& params) {
  Style_Tables t;
  // Fonts and elements are chosen separately, so one table may come from the caller and the other
  // from the program. The untyped pointers carry no length: they must point to at least
  // screen_font_count and screen_element_count entries.
  if (params.screen_fonts != nullptr) {
    t.fonts = {static_cast<Ost_FONT*>(const_cast<void*>(params.screen_fonts)), screen_font_count};
  } else {
    t.fonts = program_font_tables().screen_fonts;
  }
  if (params.screen_elements != nullptr) {
    t.elements = {static_cast<TEXT_ELEM*>(const_cast<void*>(params.screen_elements)),
                  screen_element_count};
  } else {
    t.elements = program_font_tables().screen_elements;
  }
  return t;
}

// Without a font for element n the widget keeps the one it has.
void set_font_of(QWidget& w, const Style_Tables& t, int n) {
  if (const QFont* font = t.font(n)) w.setFont(*font);
}

// Parent font on: the widget follows its parent's font again.
void parent_font(QWidget& w) { w.setFont(QFont()); }

// Sets the three roles that Qt widgets take their text colour from: WindowText for labels, Text
// for fields, ButtonText for buttons. The rest of the palette stays.
void set_font_color(QWidget& w, TColor color) {
  QPalette p = w.palette();
  const QColor c = to_qcolor(color);
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  w.setPalette(p);
}

// Parent colour off with a colour of its own: the widget fills its background.
void set_own_color(QWidget& w, TColor color) {
  QPalette p = w.palette();
  p.setColor(QPalette::Window, to_qcolor(color));
  w.setPalette(p);
  // A child widget doesn't paint its Window colour by itself; without this the colour would be set
  // but not seen.
  w.setAutoFillBackground(true);
}

// The colour of an entry field (its base, not the window behind it).
void set_field_color(QWidget& w, TColor color) {
  QPalette p = w.palette();
  p.setColor(QPalette::Base, to_qcolor(color));
  w.setPalette(p);
}

// Parent colour on: no fill of its own.
void parent_color(QWidget& w) { w.setAutoFillBackground(false); }

// The four colours of the entry controls: active from the edited field, normal from the basic
// field.
template <typename Control>
void entry_colors(Control& c, const Style_Tables& t) {
  c.set_color(ColorActvBkgr, t.background(7));
  c.set_color(ColorActvFrgr, t.text(7));
  c.set_color(ColorNormBkgr, t.background(9));
  c.set_color(ColorNormFrgr, t.text(9));
}

// Tells a control hidden on purpose from one that was merely never shown: Qt marks both as hidden,
// but sets the second attribute only after an explicit show or hide.
bool explicitly_hidden(const QWidget& w) {
  return w.testAttribute(Qt::WA_WState_Hidden) && w.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void style_group_box(Ost_GroupBox& group, const Style_Tables& t) {
  set_font_of(group, t, 10);
  group.set_font_color(t.text(10));
  // The tag picks the background. With -1 the group blends into its parent; the walk styles
  // parents before children, so the parent's colour is already the new one. Under any other kind
  // of parent the colour stays as it was.
  switch (group.tag()) {
    case -1:
      if (auto* parent = dynamic_cast<Panel_Base*>(group.parentWidget())) {
        group.set_color(parent->color());
      } else if (auto* parent_group = dynamic_cast<Ost_GroupBox*>(group.parentWidget())) {
        group.set_color(parent_group->color());
      }
      break;
    case 1: group.set_color(rgb(213, 228, 242)); break;
    case 2: group.set_color(rgb(191, 219, 255)); break;
    case 3: group.set_color(rgb(159, 190, 229)); break;
    // Tag 0 and all tags not named above.
    default: group.set_color(light_blue); break;
  }
  group.setColors(0, border_blue);
  group.setColors(1, clWhite);
}

void style_splitter(QSplitter& splitter) {
  // The neighbours are resized once, when the mouse is released, instead of at each move.
  splitter.setOpaqueResize(false);
  set_splitter_min_size(splitter, 8);
}

void style_column_grid(Ost_column_grid& grid, const Form_Style_Params& params,
                       const Style_Tables& t) {
  // 1. The tables (the class's defaults when none were registered); the grid re-reads its fonts.
  const bool passed = params.screen_fonts != nullptr && params.screen_elements != nullptr;
  // Both tables or neither: if just one was passed, the grid gets the class's defaults for both,
  // since an element's font index only makes sense with the font set it belongs to.
  const std::span<Ost_FONT> fonts = passed ? t.fonts : Ost_standard_grid::DefaultFontTable;
  const std::span<TEXT_ELEM> elements = passed ? t.elements : Ost_standard_grid::DefaultTextElemTable;
  grid.setFontTable(fonts);
  grid.setTextElemTable(elements);
  set_font_color(grid, t.text(9));
  // 2. Its colour set.
  Ost_Colors& c = grid.Colors();
  c.set_color(Ost_Color::Background, light_blue);
  c.set_color(Ost_Color::LineColor, rgb(161, 192, 232));
  c.set_color(Ost_Color::BorderHi, clWhite);
  // Copies the value set on the line before, so the two lines can't change places; the same holds
  // for BorderLo below.
  c.set_color(Ost_Color::HeaderBorderHi, c.BorderHi());
  c.set_color(Ost_Color::BorderLo, border_blue);
  c.set_color(Ost_Color::HeaderBorderLo, c.BorderLo());
  c.set_color(Ost_Color::GradientHi, light_blue);
  c.set_color(Ost_Color::GradientLo, rgb(191, 219, 255));
  // 3. The header and read-only elements, in the table every grid shares.
  const std::span<TEXT_ELEM> shared = grid.TextElemTable();
  // A table too short to hold te_read_only is left unchanged. The writes reach every grid that
  // uses this table, and they need the Background set in step 2.
  if (shared.size() > static_cast<size_t>(te_read_only)) {
    shared[te_fixed].text_color = rgb(21, 66, 139);
    shared[te_fixed].bg_color = c.Background();
    shared[te_read_only].bg_color = c.Background();
  }
  // 4. The selection and focus gradients from the highlighted and active fields.
  c.set_color(Ost_Color::BorderHi, clWhite);
  // Reads the elements back through the grid, so the gradients match the table installed in step
  // 1.
  c.set_gradients_from(grid.getTextElem(4).bg_color, grid.getTextElem(3).bg_color);
  grid.update();
}

// One row of the style table: does it take the control, and what it sets. `apply` returns false
// when the control's children are not to be styled, and may ask the search to go on with the
// base classes' rows (the ribbon).
struct Style_Row {
  // A label only: two rows are called "TForm" and three "TCustomEdit". The search goes by `takes`.
  const char* name;
  std::function<bool(QWidget&)> takes;
  std::function<bool(QWidget&, const Style_Tables&, const Form_Style_Params&, bool& go_on)> apply;
};

// Accepts T and everything derived from it, which is why the order of the rows matters. For
// QWidget no cast is needed, as each control is one.
template <typename T>
std::function<bool(QWidget&)> is_a() {
  return [](QWidget& w) {
    if constexpr (std::is_same_v<T, QWidget>) {
      return true;
    } else {
      return dynamic_cast<T*>(&w) != nullptr;
    }
  };
}

// Wraps a plain styling function into a row that ends the search and lets the children be styled.
// The reference cast can't fail, because `takes` has tested the same type before.
template <typename T, typename F>
Style_Row row(const char* name, F f) {
  return {name, is_a<T>(),
          [f](QWidget& w, const Style_Tables& t, const Form_Style_Params& p, bool&) {
            f(dynamic_cast<T&>(w), t, p);
            return true;
          }};
}

// The rows, each class before its bases, so that the first row that takes a control is the one
// of its nearest class.
const std::vector<Style_Row>& style_rows() {
  using P = const Form_Style_Params&;
  using T = const Style_Tables&;
  // Built at the first call and shared by all later ones, so the lambdas must not hold anything
  // that belongs to a single form.
  static const std::vector<Style_Row> rows = [] {
    std::vector<Style_Row> r;
    r.push_back(row<Ost_column_grid>("Ost_column_grid", [](Ost_column_grid& g, T t, P p) {
      style_column_grid(g, p, t);
    }));
    r.push_back(row<Ost_browse>("Ost_browse", [](Ost_browse& b, T t, P) {
      if (const QFont* font = t.font(11)) b.set_font(*font);
      entry_colors(b, t);
    }));
    const auto grid = [](QWidget& g, T t, P) {
      set_font_of(g, t, 9);
      set_font_color(g, t.text(9));
      parent_color(g);
    };
    r.push_back(row<GridBase>("TCustomGrid", grid));
    r.push_back(row<reports::Ost_print_preview>("Ost_print_preview", [](reports::Ost_print_preview& v, T, P) {
      v.set_color(rgb(145, 178, 220));
    }));
    // Stands before Ost_GroupBox, its base; both get the same look.
    r.push_back(row<Ost_check_group>("Ost_check_group", [](Ost_check_group& g, T t, P) {
      style_group_box(g, t);
    }));
    r.push_back(row<Ost_GroupBox>("Ost_GroupBox", [](Ost_GroupBox& g, T t, P) {
      style_group_box(g, t);
    }));
    r.push_back(row<Ost_Panel>("Ost_Panel", [](Ost_Panel& panel, T, P) {
      // Without a skin the panel keeps its look, but the search still ends here, so the plain
      // panel's fill further down isn't applied.
      if (TFormSkin* skin = form_skin()) skin->apply_panel(panel);
    }));
    r.push_back(row<Ost_CaptionPanel>("Ost_CaptionPanel", [](Ost_CaptionPanel& panel, T, P) {
      panel.set_color(light_blue);
      // Works on a copy of the panel's colours: two entries change and the others go back as they
      // were.
      Ost_Colors colors(panel.Colors());
      colors.set_color(Ost_Color::BorderLo, border_blue);
      colors.set_color(Ost_Color::BorderHi, clBtnHighlight);
      panel.set_colors(colors);
    }));
    r.push_back(row<Ost_sum_panel>("Ost_sum_panel", [](Ost_sum_panel& panel, T t, P) {
      if (const QFont* font = t.font(5)) panel.set_font(*font);
      Ost_Colors colors(panel.Colors());
      colors.set_color(Ost_Color::BorderHi, clBtnHighlight);
      colors.set_color(Ost_Color::BorderLo, clBtnShadow);
      panel.set_colors(colors);
      panel.set_font_color(t.text(4));
      // The glass fill covers the whole panel; its colour shows only around a missing fill.
      QPalette p = panel.palette();
      p.setColor(QPalette::Window, to_qcolor(t.background(4)));
      panel.setPalette(p);
    }));
    r.push_back(row<Ost_progress_bar>("Ost_progress_bar", [](Ost_progress_bar& bar, T, P) {
      // The image store is looked up at each painting, not now, so the bar copes with a store that
      // is created or removed after the styling.
      bar.OnPaint = [](QObject* sender, Canvas& canvas) {
        if (dlg_storage != nullptr) {
          dlg_storage->progress_draw(static_cast<QWidget*>(sender), canvas.painter());
        }
      };
    }));
    r.push_back(row<Ost_TabSet>("Ost_TabSet", [](Ost_TabSet& tabs, T, P) {
      // Back to the defaults without telling anyone.
      Ost_TabColors& colors = tabs.Colors();
      // assign() would otherwise call the hook. It is taken out first and put back afterwards;
      // clearing on_change in between matters because a moved-from std::function has no defined
      // content.
      std::function<void()> hook = std::move(colors.on_change);
      colors.on_change = {};
      colors.assign(Ost_TabColors{});
      colors.on_change = std::move(hook);
      // With the hook silent, nobody else asks for the repaint.
      tabs.update();
    }));
    r.push_back(row<Ost_date_picker>("Ost_date_picker", [](Ost_date_picker& d, T t, P) {
      set_font_of(d, t, 9);
      entry_colors(d, t);
    }));
    r.push_back(row<Ost_standard_edit>("Ost_standard_edit", [](Ost_standard_edit& e, T t, P) {
      e.set_auto_select(true);
      // A grid's cell editor keeps the height the grid gives it.
      if (!explicitly_hidden(e) && e.grid_capability().grid() == nullptr) {
        // In a layout only a fixed height holds.
        const QWidget* parent = e.parentWidget();
        // indexOf gives -1 for a widget that the parent's layout doesn't manage; such an edit
        // takes the simple resize below.
        if (parent != nullptr && parent->layout() != nullptr &&
            parent->layout()->indexOf(&e) >= 0) {
          // A layout would overrule a resize at its next pass, whereas a fixed height binds it.
          e.setFixedHeight(24);
        } else {
          e.resize(e.width(), 24);
        }
      }
      set_font_of(e, t, 9);
      entry_colors(e, t);
    }));
    r.push_back(row<Ost_multi_edit>("Ost_multi_edit", [](Ost_multi_edit& e, T t, P) {
      e.set_auto_select(true);
      set_font_of(e, t, 9);
      entry_colors(e, t);
    }));
    r.push_back(row<Ost_combo>("Ost_combo", [](Ost_combo& c, T t, P) {
      set_font_of(c, t, 9);
      entry_colors(c, t);
      c.set_auto_select(true);
    }));
    r.push_back(row<Ost_list_box>("Ost_list_box", [](Ost_list_box& l, T t, P) {
      set_font_of(l, t, 9);
      entry_colors(l, t);
    }));
    // Ost_splitter is itself a QSplitter, so it stands before that row and calls the shared part
    // on its own.
    r.push_back(row<Ost_splitter>("Ost_splitter", [](Ost_splitter& s, T, P) {
      style_splitter(s);
      s.set_beveled(true);
      s.setBevelType(bvtStripes);
      s.set_color(rgb(194, 218, 242));
      s.setColorBorderHi(light_blue);
      s.setColorBorderLo(rgb(51, 120, 213));
    }));
    r.push_back(row<QSplitter>("TSplitter", [](QSplitter& s, T, P) { style_splitter(s); }));
    r.push_back(row<Ost_custom_button>("Ost_custom_button",
                                       [](Ost_custom_button& b, T, P) { b.set_flat(true); }));
    r.push_back(row<QToolButton>("TSpeedButton",
                                 [](QToolButton& b, T, P) { b.setAutoRaise(true); }));
    // Deliberately empty: the row catches the button so that no row further down restyles it.
    r.push_back(row<Ost_edit_button>("Ost_edit_button", [](Ost_edit_button&, T, P) {}));
    // Header, tree, table and list views are all QFrames in Qt. Placed after the QFrame row they
    // would get the panel's fill and their parent's font.
    r.push_back(row<QHeaderView>("THeaderControl",
                                 [](QHeaderView& h, T t, P) { set_font_of(h, t, 1); }));
    r.push_back(row<QTreeView>("TTreeView", [](QTreeView& v, T t, P) {
      v.setFrameShape(QFrame::NoFrame);
      set_font_of(v, t, 9);
      set_field_color(v, t.background(9));
      set_font_color(v, t.text(9));
    }));
    // Qt's own tables get the same settings as GridBase above.
    r.push_back(row<QTableView>("TCustomGrid", grid));
    // Edits, combo boxes and list boxes: the basic field's font and colours.
    const auto field = [](QWidget& w, T t, P) {
      set_font_of(w, t, 9);
      set_font_color(w, t.text(9));
      set_field_color(w, t.background(9));
    };
    r.push_back(row<QComboBox>("TCustomComboBox", field));
    r.push_back(row<QListView>("TCustomListBox", field));
    r.push_back(row<QLineEdit>("TCustomEdit", field));
    r.push_back(row<QPlainTextEdit>("TCustomEdit", field));
    r.push_back(row<QTextEdit>("TCustomEdit", field));
    // No field colour here: the line edit inside the spin box is a child of its own, and the walk
    // gives it the QLineEdit row with font, text and base colour.
    r.push_back(row<QAbstractSpinBox>("spin edit", [](QAbstractSpinBox& s, T t, P) {
      set_font_of(s, t, 9);
      set_font_color(s, t.text(9));
    }));
    r.push_back(row<QStatusBar>("TStatusBar", [](QStatusBar& s, T t, P) {
      set_font_of(s, t, 9);
      // Room for one line of text plus 8 pixels: a font height of 16 gives 24. Without a font
      // entry the bar would be 8 pixels high.
      s.setFixedHeight(t.font_height(9) + 8);
    }));
    const auto label_like = [](QWidget& w, T t, P) {
      parent_font(w);
      set_font_color(w, t.text(10));
    };
    // QLabel is a QFrame too, so it has to come before that row; otherwise each label would get a
    // filled background.
    r.push_back(row<QLabel>("TLabel", label_like));
    r.push_back(row<QPushButton>("TButton", label_like));
    // These forms also get the light blue fill; the two "TForm" rows below set just the font.
    r.push_back(row<TSizeForm>("TSizeForm", [](TSizeForm& f, T t, P) {
      set_font_of(f, t, 9);
      set_own_color(f, light_blue);
    }));
    r.push_back(row<QDialog>("TForm", [](QDialog& f, T t, P) { set_font_of(f, t, 9); }));
    r.push_back(row<QMainWindow>("TForm", [](QMainWindow& f, T t, P) { set_font_of(f, t, 9); }));
    // The ribbon goes on to the rows of its bases: it is styled as a windowed control too.
    r.push_back({"ribbon", is_a<Ribbon>(),
                 [](QWidget& w, T t, P, bool& go_on) {
                   // The static cast relies on is_a<Ribbon> having accepted the widget.
                   auto& ribbon = static_cast<Ribbon&>(w);
                   if (const QFont* font = t.font(10)) {
                     // Font 0 is also the font of the ribbon's bars.
                     for (int index : {1, 2, 0}) ribbon.set_ribbon_font(index, *font);
                   }
                   ribbon.set_scheme("Blue");
                   // The search continues with the next row that takes the ribbon. At the latest
                   // that is the QWidget row, so the widget's own font is set again there, while
                   // the ribbon fonts set above are separate.
                   go_on = true;
                   return true;
                 }});
    // Also catches frames without a row of their own, such as a QScrollArea.
    r.push_back(row<QFrame>("TPanel", [](QFrame& f, T, P) {
      parent_font(f);
      set_own_color(f, light_blue);
    }));
    // Takes any widget, so it must stay last: a row after it would never be reached, except for a
    // control whose row sets go_on.
    r.push_back(row<QWidget>("TWinControl", [](QWidget& w, T t, P) {
      set_font_of(w, t, 9);
      set_font_color(w, t.text(9));
    }));
    return r;
  }();
  return rows;
}

// Styles the control first and its children after it, down the whole tree; children may therefore
// rely on their parent's new colours.
void style_control(QWidget& control, const Style_Tables& t, const Form_Style_Params& params) {
  control.setAttribute(Qt::WA_AlwaysShowToolTips, true);  // hints on
  bool descend = true;
  const std::vector<Style_Row>& rows = style_rows();
  for (const Style_Row& r : rows) {
    if (!r.takes(control)) continue;
    bool go_on = false;
    // When several rows apply, the answer of the last one decides about the children.
    descend = r.apply(control, t, params, go_on);
    if (!go_on) break;
  }
  if (!descend) return;
  // children() is the control's live list, so a row must not add or remove siblings of the control
  // it styles.
  for (QObject* child : control.children()) {
    // Child windows are left out: a form hands itself to the style when it is shown. Objects that
    // aren't widgets, such as layouts, have nothing to style.
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && !widget->isWindow()) {
      style_control(*widget, t, params);
    }
  }
}

}  // namespace

void apply_control_style(QObject* component, bool style_self, const Form_Style_Params& params) {
  if (component == nullptr) return;
  // Lives until the function returns, so the size changes made by the rows, such as the edits'
  // height of 24, fall within it.
  const Window_Sizing_Scope sizing;
  const Style_Tables t = tables_of(params);
  if (auto* widget = qobject_cast<QWidget*>(component)) {
    if (style_self) {
      style_control(*widget, t, params);
    } else {
      // The component itself stays untouched, but its direct children get the full walk with
      // everything below them.
      for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow()) {
          style_control(*w, t, params);
        }
      }
    }
  }
  // A separate pass because save dialogs are windows, which the walk skips. It covers all levels
  // below the component, not the component itself, and also runs when the component isn't a
  // widget.
  for (QObject* owned : component->findChildren<QObject*>()) {
    if (auto* save = qobject_cast<QFileDialog*>(owned)) {
      // Clearing Qt's "don't confirm" option is what turns the overwrite prompt on.
      save->setOption(QFileDialog::DontConfirmOverwrite, false);
    } else if (auto* ribbon = dynamic_cast<Ribbon*>(owned)) {
      // Menus use element 9, while the ribbon's own fonts come from element 10.
      if (const QFont* font = t.font(9)) ribbon->set_menu_font(*font);
    }
  }
}

void init_app_fonts() {
  Program_Font_Tables& tables = program_font_tables();
  // The element tables are filled before init_font_sets receives them. As copies they can be
  // changed later, as the column grids do, without touching the defaults that element() falls back
  // on.
  tables.screen_elements = default_screen_text_elements;
  tables.print_elements = default_print_text_elements;
  init_font_sets(apply_control_style, tables.screen_fonts, tables.screen_elements,
                 tables.print_fonts, tables.print_elements);
}

void free_app_fonts() {
  Program_Font_Tables& tables = program_font_tables();
  free_font_sets(tables.screen_fonts, tables.print_fonts);
  // With an empty callback, a form shown after this no longer asks for a style whose fonts have
  // been freed.
  TSizeForm::set_style_callback({}, {});
}
