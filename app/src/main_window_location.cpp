// The location bar in the main window's status bar.
#include <QHBoxLayout>
#include <QStatusBar>

#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "location_bar.h"
#include "main_window.h"
#include "ui/ribbon/image_store.h"

void Tfrm_ifc_view::build_location_bar() {
  bar_location = new QWidget(this);
  bar_location->setObjectName(QStringLiteral("bar_location"));
  statusBar()->insertWidget(0, bar_location);
  location_bar = new Ifc_Location_Bar(
      bar_location, [this](Smp_Node* node) { location_node_chosen(node); },
      [this](int32_t type_id) { return location_bar_image_index(type_id); });
  location_bar->set_screen_tips(true);
  if (dlg_storage) location_bar->set_images(&dlg_storage->img_small);
}

void Tfrm_ifc_view::clear_location_bar() {
  // Before the branches the bar may show are deleted or rebuilt.
  if (location_bar) location_bar->set_node(nullptr);
}
