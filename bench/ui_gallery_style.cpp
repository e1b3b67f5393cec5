// The ui-gallery's pictures of the four themes and of a form in the program's style.

#include "ui_gallery_style.h"
#include "ui_gallery_support.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QMenu>
#include <QSlider>

#include <array>
#include <memory>

#include "foundation/smp_tree.h"
#include "grids/ost_tree_grid.h"
#include "grids/ost_fonts.h"
#include "grids/style/control_style.h"
#include "grids/style/form_skin.h"
#include "ui/ost_check_group.h"
#include "ui/ost_edit.h"
#include "ui/ost_lists.h"
#include "ui/ost_number_edit.h"
#include "ui/ost_tab_set.h"
#include "ui/ost_buttons.h"
#include "ui/ost_painted.h"
#include "ui/panels.h"
#include "ui/ribbon/image_store.h"

namespace {

// Pictures one sample form in the themes of the skin, then a form of styled controls.
// write_style_gallery first makes its own dialog storage current and gives it a skin, which both
// parts depend on. theme_forms builds a new Theme_Form for each theme, applies the skin and grabs
// it; styled_form follows under the blue theme with the application fonts loaded. At the end the
// earlier storage is put back.
Gallery_Output g_out;

// The order must match Shot_Node::cells, which the grid's callback indexes by column, and the
// number of entries must match init.col_count.
const GRID_COLUMN theme_columns[] = {
    {"name", u"Name", u"", 170, false},
    {"kind", u"Kind", u"", 110, false},
    {"count", u"Count", u"", 60, false},
};

// A node of the theme picture's tree: a name, a kind and a count.
class Shot_Node : public Smp_Node {
 public:
  Shot_Node(std::u16string name, std::u16string kind, std::u16string count)
      : cells{std::move(name), std::move(kind), std::move(count)} {}
  std::u16string cells[3];
};

// A form of every kind the skin dresses: panels with Tags -2 to 3, a grid, a splitter between
// two panes, toolbar buttons normal, hot, pressed and with a menu, a slider.
struct Theme_Form {
  // Builds the complete form without showing it, so that the caller can apply a theme first. The
  // child widgets are placed by hand in a form of 560 by 300.
  explicit Theme_Form(Tdlg_storage& store) {
    form.resize(560, 300);
    form.setAutoFillBackground(true);
    const int tags[] = {-2, -1, 0, 1, 2, 3};
    auto* strip = new Ost_Panel(&form);
    strip->setGeometry(0, 0, 560, 70);
    strip->set_tag(2);
    for (int i = 0; i < 6; ++i) {
      auto* panel = new Ost_Panel(strip);
      // Six panels in steps of 91 with a width of 85 leave gaps of 6; the last runs from 463 to
      // 548 and still fits into 560.
      panel->setGeometry(8 + i * 91, 8, 85, 26);
      panel->set_tag(tags[i]);
      panel->set_caption(QStringLiteral("Tag %1").arg(tags[i]));
    }
    const char* names[] = {"normal", "hot", "pressed", "menu"};
    for (int i = 0; i < 4; ++i) {
      auto* button = new Ost_custom_button(strip);
      // The button with the menu is 10 pixels wider than the others, to have room for its
      // drop-down part.
      button->setGeometry(8 + i * 60, 40, i == 3 ? 50 : 40, 26);
      button->setImageList(&store.img_small);
      button->setImageIndex(10 + i);
      button->setToolTip(QString::fromLatin1(names[i]));
      buttons[i] = button;
    }
    buttons[1]->set_selected(true);  // drawn as under the mouse
    buttons[2]->set_down(true);
    buttons[3]->set_popup_menu(&menu);
    auto* slider = new QSlider(Qt::Horizontal, strip);
    slider->setGeometry(260, 44, 120, 20);
    slider->setValue(40);
    splitter = new Ost_splitter(Qt::Horizontal, &form);
    splitter->setGeometry(0, 70, 560, 230);
    grid = new Ost_tree_grid;
    // Adds a node under parent, or as a root when parent is null. It is expanded at once, so the
    // picture shows the tree opened to its last level.
    auto add = [this](Smp_Node* parent, const char16_t* name, const char16_t* kind,
                      const char16_t* count) {
      auto* node = new Shot_Node(name, kind, count);
      if (parent == nullptr) {
        tree.add_root(node);
      } else {
        parent->add_child(node);
      }
      node->set_expanded(true);
      return node;
    };
    Smp_Node* building = add(nullptr, u"Building", u"IfcBuilding", u"");
    Smp_Node* ground = add(building, u"Ground floor", u"IfcBuildingStorey", u"41");
    add(ground, u"Basic wall", u"IfcWall", u"12");
    add(ground, u"Slab 200", u"IfcSlab", u"4");
    Smp_Node* first = add(building, u"First floor", u"IfcBuildingStorey", u"25");
    add(first, u"Door 900", u"IfcDoor", u"9");
    add(first, u"Window 1200", u"IfcWindow", u"16");
    grid->OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
      // The cast holds because add() puts nothing but Shot_Node objects into this tree; another
      // node type would need a check here. A cell without a node, or with a column outside 0 to 2,
      // keeps its text.
      const auto* node = static_cast<const Shot_Node*>(cell.item);
      if (node != nullptr && cell.data_col >= 0 && cell.data_col < 3) {
        cell.text = node->cells[cell.data_col];
      }
    };
    INIT_GRID init;
    init.col_count = 3;
    init.row_count = 2;
    init.fixed_rows = 1;
    init.key = "theme_shot";
    init.tree_col = 0;
    grid->setTextElemTable(elements);
    // Comes after the callback, the text table and the nodes are in place, since the grid takes
    // its content from them.
    grid->init_grid(init, theme_columns, tree.first_root());
    splitter->addWidget(grid);
    auto* side = new Ost_Panel;
    side->set_tag(1);
    side->set_caption(QStringLiteral("Properties"));
    splitter->addWidget(side);
    // The sizes add up to 550 of the 560 pixels, and the splitter fits them to the room that its
    // handle leaves.
    splitter->setSizes({380, 170});
  }
  QWidget form;
  QMenu menu;
  std::array<Ost_custom_button*, 4> buttons{};
  Ost_splitter* splitter = nullptr;
  Smp_Tree tree;
  Ost_tree_grid* grid = nullptr;
  // A copy of the defaults for this form, so a change made to it does not reach the form of the
  // next theme.
  std::array<TEXT_ELEM, screen_element_count> elements = default_screen_text_elements;
};

void theme_forms(Tdlg_storage& store, TFormSkin& skin) {
  // Indexed by the theme number, so a theme added to the skin needs a name at the same position.
  const char* names[] = {"theme_blue", "theme_silver", "theme_white2013", "theme_black2010"};
  for (int theme = 0; theme < skin_count; ++theme) {
    // A new form for each theme, so nothing that the skin set on the widgets carries over from the
    // previous one.
    Theme_Form shot(store);
    skin.set_theme(nullptr, theme);
    skin.apply(&shot.form);
    // Changes only the window colour of the palette the form has after the skin was applied. It
    // becomes visible because the form fills its own background.
    QPalette palette = shot.form.palette();
    const TColor back = skin.theme_color(6);
    palette.setColor(QPalette::Window, QColor(get_r(back), get_g(back), get_b(back)));
    shot.form.setPalette(palette);
    shot.form.show();
    gallery_settle();
    g_out.save(shot.form.grab().toImage(), names[theme]);
  }
}

// A form with one control of each styled kind, shown with the program's style registered.
void styled_form() {
  init_app_fonts();
  {
    TSizeForm form;
    form.resize(460, 520);
    auto* rows = new QFormLayout(&form);
    // The controls are created without a parent; adding them to the form's layout makes the form
    // their owner.
    auto add = [&](const char* caption, QWidget* control) {
      rows->addRow(QString::fromLatin1(caption), control);
    };
    add("Button", new QPushButton(QStringLiteral("Apply")));
    auto* edit = new Ost_line_edit;
    edit->setText(QStringLiteral("Basic wall 300 mm"));
    add("Line edit", edit);
    auto* number = new Ost_number_edit;
    number->set_value(1234.5);
    add("Number", number);
    auto* memo = new Ost_multi_edit;
    memo->setPlainText(QStringLiteral("Two lines\nof notes"));
    memo->setFixedHeight(40);
    add("Notes", memo);
    auto* combo = new Ost_combo;
    combo->addItems({QStringLiteral("100%"), QStringLiteral("50%")});
    add("Zoom", combo);
    add("Date", new Ost_date_picker);
    auto* list = new Ost_list_box;
    list->add_item(QStringLiteral("Ground floor"));
    list->add_item(QStringLiteral("First floor"));
    list->setFixedHeight(44);
    add("Storeys", list);
    auto* group = new Ost_check_group;
    group->set_caption(QStringLiteral("Show"));
    group->CheckBoxes().add(QStringLiteral("Walls"));
    group->CheckBoxes().add(QStringLiteral("Slabs"));
    group->setColumnCount(2);
    group->set_tag(1);
    group->setFixedHeight(48);
    add("Check group", group);
    auto* panel = new Ost_Panel;
    panel->set_caption(QStringLiteral("Panel, Tag 2"));
    panel->set_tag(2);
    panel->setFixedHeight(24);
    add("Panel", panel);
    auto* sum = new Ost_sum_panel;
    sum->set_caption(QStringLiteral("Selected: 12"));
    sum->setFixedHeight(22);
    add("Sum", sum);
    auto* busy = new Ost_progress_bar;
    busy->setFixedSize(40, 40);
    add("Busy", busy);
    auto* tabs = new Ost_TabSet;
    tabs->Tabs().add(QStringLiteral("Model"));
    tabs->Tabs().add(QStringLiteral("Quantities"));
    tabs->setSelectedIndex(0);
    add("Tab set", tabs);
    auto* splitter = new Ost_splitter(Qt::Horizontal);
    splitter->addWidget(new QLabel(QStringLiteral("left")));
    splitter->addWidget(new QLabel(QStringLiteral("right")));
    splitter->setFixedHeight(24);
    add("Splitter", splitter);
    auto* status = new QStatusBar;
    status->showMessage(QStringLiteral("Ready"));
    add("Status bar", status);
    form.show();
    // Lets the layout and the first paint finish before the grab.
    gallery_settle();
    g_out.save(form.grab().toImage(), "styled_form");
  }
  free_app_fonts();
}

}  // namespace

bool write_style_gallery(const QDir& out) {
  g_out.dir = out;
  Tdlg_storage store;
  // The global pointer is kept aside because it is about to point to a local object.
  Tdlg_storage* previous = dlg_storage;
  dlg_storage = &store;
  // The storage takes over the skin, which therefore lives as long as store does.
  store.set_skin(std::make_unique<TFormSkin>());
  theme_forms(store, *form_skin());
  // The loop over the themes leaves its last one set, so the theme is chosen anew for the styled
  // form.
  form_skin()->set_theme(nullptr, Blue);
  styled_form();
  // Must come before the return: store ends with this function, and the global pointer would
  // otherwise refer to a destroyed object. The forms of both parts are already gone here.
  dlg_storage = previous;
  return g_out.ok;
}
