// The property, location and classification pages below the side panel's tree grid: one
// property tree split between the first two pages, the classification rows of the object, the
// expansion of property groups kept by caption, and the page events of plug-ins.
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "foundation/desktop_services.h"
#include "foundation/localisation.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_file_list.h"
#include "ifc/ifc_materials.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "main_window.h"
#include "property_pages.h"

namespace {

// The values index the column table in make_page_grid, so both must keep the same order.
enum Property_Column : int { prop_tree = 0, prop_name, prop_value, prop_unit };

const std::u16string& text(const char* key) { return global_strings().get(key); }

// A null pointer and an empty string both count as a missing attribute.
bool has_text(const char16_t* value) { return value && *value; }

std::u16string trimmed(std::u16string_view value) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  return std::u16string(value);
}

// The new row is handed to the parent's tree, and build_classification_rows deletes it on the next
// rebuild. The returned pointer is only for hanging further rows below it.
Classification_Node* add_row(Smp_Node* parent, const char* caption_key, const char16_t* value) {
  auto* row = new Classification_Node(text(caption_key), value);
  parent->add_child(row);
  return row;
}

void add_value_row(Smp_Node* parent, const char* caption_key, const char16_t* value) {
  if (has_text(value)) add_row(parent, caption_key, value);
}

// The entry's rows below the parent; `path` holds the references being built above it, so a
// source chain that leads back to itself ends instead of recursing without end.
void add_classification(Smp_Node* parent, const Ifc_Node* entry,
                        std::vector<const Ifc_Node*>& path) {
  // Only the chain above is searched, not everything shown so far, so one source may appear under
  // several references. If A leads to B and B back to A, the path holds A and B when A comes up
  // again, and the chain ends there.
  if (!entry || std::find(path.begin(), path.end(), entry) != path.end()) return;
  if (const auto* reference = dynamic_cast<const Ifc_Classification_Reference*>(entry)) {
    // A reference without a name gives no row, and what it refers to is left out with it.
    if (!has_text(reference->name)) return;
    Classification_Node* row = add_row(parent, "txt_classification_reference", reference->name);
    add_value_row(row, "txt_location", reference->location);
    add_value_row(row, "txt_identification", reference->item_reference);
    add_value_row(row, "txt_description", reference->description);
    // The push and pop enclose both recursive calls, so the path is the same on return as on entry
    // and the next sibling is judged by its own ancestors alone.
    path.push_back(entry);
    // What a reference belongs to is nested below its row, so reading downwards leads from the
    // specific entry to its source.
    add_classification(row, reference->parent, path);
    add_classification(row, reference->classification, path);
    path.pop_back();
  } else if (const auto* classification = dynamic_cast<const Ifc_Classification*>(entry)) {
    if (!has_text(classification->name)) return;
    Classification_Node* row = add_row(parent, "txt_classification", classification->name);
    add_value_row(row, "txt_source", classification->source);
    add_value_row(row, "txt_edition", classification->edition);
    add_value_row(row, "txt_edition_date", classification->edition_date);
    add_value_row(row, "txt_description", classification->description);
    add_value_row(row, "txt_location", classification->location);
  }
}

}  // namespace

Classification_Node::Classification_Node(std::u16string caption_text, std::u16string value_text)
    : caption(std::move(caption_text)), value(std::move(value_text)) {
  // Rows are made anew for each object shown, so each one starts open and a row closed by the user
  // is not remembered.
  set_expanded(true);
}

// The old rows go first. The loop takes the first child again after each delete, so it relies on a
// node leaving its parent when it is destroyed.
void build_classification_rows(Smp_Node& root, const Dptr_vct<Ifc_Node*>& list) {
  while (Smp_Node* child = root.first_child()) delete child;
  std::vector<const Ifc_Node*> path;
  for (uint32_t i = 0; i < list.count(); ++i) add_classification(&root, list[i], path);
}

// Walks up from the row to the nearest node that has properties or is calculated, and that node
// decides for everything below it. If it is both, calculated wins and the row belongs to the
// location page. Without such a node `decided` is false and the result means nothing.
bool property_row_in_location(const Smp_Node* node, bool& decided) {
  for (auto* n = static_cast<const Ifc_Tree_Node*>(node); n; n = n->parent_node()) {
    if (n->has_properties() || n->is_calculated()) {
      decided = true;
      return n->is_calculated();
    }
  }
  decided = false;
  return false;
}

// Rows must come from the property tree, as the static cast to Ifc_Tree_Node is not checked.
// Header rows are left as the grid prepared them, and a row without a node carries the message for
// an object without properties.
void fill_property_cell(GridCellData& cell, Smp_Node* row_node) {
  if (cell.row < cell.grid->FixedRows()) return;
  if (!row_node) {
    cell.set_spanning_text(text("txt.no_property"));
    return;
  }
  if (cell.data_col == prop_tree) return;
  const auto* node = static_cast<const Ifc_Tree_Node*>(row_node);
  const Ifc_Node* object = node->object();
  if (dynamic_cast<const Ifc_Root*>(object)) {
    // A property or quantity set: its name across the row.
    auto* grid = static_cast<Ost_column_grid*>(cell.grid);
    // The cell is widened to the area after the tree column, so the name can run over the name,
    // value and unit columns.
    cell.rect = grid->RectAfter(prop_tree, cell.row);
    const char16_t* name = object->get_name();
    cell.text = trimmed(name ? name : u"");
    cell.set_flags(cf_bold);
    cell.set_read_only();
    cell.set_painted_cell(true);
    return;
  }
  switch (cell.data_col) {
    case prop_name:
      // The kind of object decides where the name comes from. A property or quantity without a
      // name leaves the cell as it was; the node's own name is used only for other objects.
      if (const auto* property = dynamic_cast<const Ifc_Property*>(object)) {
        if (property->get_name()) cell.text = property->get_name();
      } else if (const auto* quantity = dynamic_cast<const Ifc_Physical_Quantity*>(object)) {
        if (quantity->get_name()) cell.text = quantity->get_name();
      } else if (node->get_name()) {
        cell.text = node->get_name();
      }
      break;
    case prop_value: node->get_value_text(cell.text); break;
    case prop_unit:
      // Units come as UTF-8 and a null means there is none, unlike names, which are already
      // UTF-16.
      if (const char* unit = node->get_unit_text()) cell.text = utf8_to_utf16(unit);
      break;
    default: break;
  }
}

void fill_classification_cell(GridCellData& cell, Smp_Node* row_node) {
  if (cell.row < cell.grid->FixedRows()) return;
  if (!row_node) {
    cell.set_spanning_text(text("txt_no_data"));
    return;
  }
  const auto* row = static_cast<const Classification_Node*>(row_node);
  // Only the caption and value columns are filled. The bold caption marks a row that has details
  // below it.
  if (cell.data_col == prop_name) {
    cell.text = row->caption;
    if (row->first_child()) cell.set_flags(cf_bold);
  } else if (cell.data_col == prop_value) {
    cell.text = row->value;
    // Comes after the text is set, as the link is looked for in the cell's value. A click on it
    // reaches the OnLinkClick handler set in build_property_pages.
    cell.detect_link();
  }
}

// ---- the window's pages

namespace {

// The sheet must already have a layout, because the grid is added to it without a check.
Ost_tree_grid* make_page_grid(QWidget* sheet, const char* name, const char* key,
                              const std::u16string& title, Smp_Node* placeholder) {
  auto* page_grid = new Ost_tree_grid(sheet);
  page_grid->setObjectName(QString::fromLatin1(name));
  sheet->layout()->addWidget(page_grid);
  const GRID_COLUMN columns[] = {
      {"COL_TREE", u"", u"", 34, false},
      {"COL_NAME", text("txt_col_name"), u"Reference Level", 0, false},
      {"COL_VALUE", text("txt_col_value"), u"Basic Wall 200", 0, false},
      {"COL_UNIT", text("txt_col_unit"), u"m2", 0, false},
  };
  INIT_GRID init;
  init.col_count = int(std::size(columns));
  // One heading row and one data row, so an empty page still has a row in which the cell handlers
  // can put their message.
  init.row_count = 2;
  init.fixed_rows = 1;
  init.key = key;
  // Longer titles are cut to 127 characters; a shorter one is taken whole.
  init.title = title.substr(0, 127);
  init.tree_col = prop_tree;
  init.align_col = prop_value;
  page_grid->init_grid(init, columns, placeholder);
  page_grid->setOneLineList(true);
  page_grid->setLeftCol(0);
  return page_grid;
}

}  // namespace

void Tfrm_ifc_view::build_property_pages() {
  // This root outlives each object shown: show_object_properties only replaces its children.
  classification_root = std::make_unique<Smp_Node>();
  Smp_Node* placeholder = grid_root_placeholder.get();
  grid_prop = make_page_grid(sheet_properties, "grid_prop", "grid_prop", text("btn_show_property"),
                             placeholder);
  grid_location = make_page_grid(sheet_location, "grid_location", "grid_location",
                                 text("grid_location"), placeholder);
  grid_classification = make_page_grid(sheet_classification, "grid_classification",
                                       "grid_classification", text("grid_classification"),
                                       placeholder);
  for (Ost_tree_grid* page : {grid_prop, grid_location, grid_classification})
    set_up_grid_menus(*page);
  // Classification rows have no unit, but the column stays in the table so that the column numbers
  // agree on all three pages.
  grid_classification->setColHidden(prop_unit, true);
  for (Ost_tree_grid* page : {grid_prop, grid_location}) {
    // Worked out here and captured by value below, because the handler runs long after this loop's
    // variables are gone.
    const bool location = page == grid_location;
    // Both pages get the same root, and this handler splits the tree between them. For a row with
    // no deciding node `show` is left alone, so both pages treat it alike.
    page->OnNodeCount = [location](Ost_tree_grid*, Smp_Node* node, bool& show) {
      bool decided = false;
      const bool in_location = property_row_in_location(node, decided);
      if (decided) show = in_location == location;
    };
    // Only records the new state and returns it unchanged. The two pages share one record, so a
    // group opened on either is restored for the next object.
    page->OnExpandCollapse = [this](Ost_tree_grid*, Smp_Node* node, bool expanded) {
      remember_expanded_groups(expanded_groups, static_cast<Ifc_Tree_Node*>(node), expanded);
      return expanded;
    };
    page->OnCellData = [](Ost_standard_grid* sender, GridCellData& cell) {
      fill_property_cell(cell, static_cast<Ost_tree_grid*>(sender)->getNode(cell.row));
    };
    // A set's row is painted as current by itself: both rows are drawn again on a move.
    page->OnSelectCell = [page](GridBase*, int, int row, bool&) {
      page->InvalidateRow(page->Row());
      page->InvalidateRow(row);
    };
  }
  grid_classification->OnCellData = [](Ost_standard_grid* sender, GridCellData& cell) {
    fill_classification_cell(cell, static_cast<Ost_tree_grid*>(sender)->getNode(cell.row));
  };
  grid_classification->OnLinkClick = [](Ost_standard_grid*, const GridCellData&,
                                        const std::u16string& link) {
    shell_open(link, Shell_Open_Source::model_link);
  };
  // Plug-in pages: the page now shown gets 0, the one left 1; a close request only tells the
  // plug-in (2), which decides.
  page_control->setTabsClosable(false);
  // Qt passes only the new index, so the page being left is known from previous_page. Going from
  // page 1 to page 3 sends 0 to page 3 and then 1 to page 1. When no page is left the index is -1
  // and widget() gives null, hence the checks.
  QObject::connect(page_control, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* before = page_control->widget(previous_page);
    if (QWidget* now = page_control->widget(index)) plugins.fire_tab_sheet_change(now, 0);
    if (before && previous_page != index) plugins.fire_tab_sheet_change(before, 1);
    previous_page = index;
  });
  // Qt only reports the request and does not remove the tab itself.
  QObject::connect(page_control, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (QWidget* page = page_control->widget(index)) plugins.fire_tab_sheet_change(page, 2);
  });
  // Set once the pages exist, so that the first change already names the right page as the one
  // left.
  previous_page = page_control->currentIndex();
}

void Tfrm_ifc_view::show_object_properties(Ifc_Tree_Node* node) {
  // The pages hidden by the property switch keep their rows; a page merely not chosen is filled.
  if (!grid_prop || !page_control->isVisibleTo(this)) return;
  Smp_Node* first = nullptr;
  if (Ifc_Tree_Node* branch = node ? node->find_property_branch() : nullptr) {
    // The remembered state is put on the groups before setRoot, so the grids meet them already
    // opened or closed.
    for (Smp_Node* group = branch->first_child(); group; group = group->next_sibling())
      restore_expanded_group(expanded_groups, static_cast<Ifc_Tree_Node*>(group));
    // The rows start at the branch's first group, so the branch node itself is not shown. With no
    // object or no branch this stays null and both pages are emptied.
    first = branch->first_child();
  }
  grid_prop->setRoot(first);
  grid_location->setRoot(first);
  Smp_Node* classification = nullptr;
  // The grid must let go of the old rows first: build_classification_rows deletes them, and the
  // grid would otherwise still point to freed nodes.
  grid_classification->ClearRoots();
  if (const Dptr_vct<Ifc_Node*>* list = node ? node->get_classifications() : nullptr) {
    build_classification_rows(*classification_root, *list);
    classification = classification_root->first_child();
  }
  // A null root stands for an object without classifications, and the page then shows its message
  // for no data.
  grid_classification->setRoot(classification);
}

// A layer row without a linked object passes null on, which clears the pages instead of leaving
// the previous object's rows.
void Tfrm_ifc_view::show_layer_node_properties(Lay_Tree_Node* node) {
  show_object_properties(node ? node->linked_node() : nullptr);
}
