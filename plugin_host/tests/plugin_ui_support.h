#pragma once
// A main window stand-in for the plug-ins' user interface: a real ribbon with the shell's
// plug-in tab, toolbar and menus, a built-in toolbar, and a side-panel page control with two
// built-in pages wired to the container as the main window wires its own.
#include <QMainWindow>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "plugin_test_support.h"
#include "ui/ribbon/ribbon.h"

namespace plugin_test {

// The suite's offscreen application, unless the program made its own (X11) one.
struct Application_Before_Widgets {
  Application_Before_Widgets() {
    if (QCoreApplication::instance() == nullptr) test_application();
  }
};

struct Ui_Window : Application_Before_Widgets {
  Ui_Window() {
    ribbon = new Ribbon;
    window.setMenuWidget(ribbon);
    pages = new QTabWidget;
    window.setCentralWidget(pages);
    window.resize(1000, 600);
    const int tab_view = ribbon->add_tab(u"View");
    ribbon->add_group(tab_view, ribbon->add_bar(u"Navigation"));
    controls["tab_plugins"] = ribbon->add_tab(u"Plug-ins");
    controls["bar_plugins"] = ribbon->add_bar(u" ");
    ribbon->add_group(controls["tab_plugins"], controls["bar_plugins"]);
    ribbon->set_visible(controls["tab_plugins"], false);
    controls["viewer_popup"] = ribbon->add_menu();
    controls["popup_plugin_gallery"] = ribbon->add_menu();
    // The window's own hidden button on the common toolbar leaves the common tab hidden.
    const int own = ribbon->add_item(Item_Kind::button, "btn_plugins");
    ribbon->set_visible(own, false);
    ribbon->link(controls["bar_plugins"], own);
    for (const char* name : {"btn_hide_selected", "btn_select_group"}) {
      controls[name] = ribbon->add_item(Item_Kind::button, name);
      ribbon->set_caption(controls[name], std::u16string(name, name + strlen(name)));
    }
    properties = new QWidget;
    location = new QWidget;
    pages->addTab(properties, "Properties");
    pages->addTab(location, "Location");
  }
  // The shell's part: the ribbon, its controls, and page changes told to the plug-ins.
  void attach(Loaded_Host& host) {
    host.shell.ribbon_layer = ribbon;
    host.shell.controls = controls;
    host.shell.pages = pages;
    plugin::PluginContainer* container = &host.container;
    QObject::connect(pages, &QTabWidget::currentChanged, pages, [this, container](int index) {
      QWidget* before = pages->widget(previous);
      if (QWidget* now = pages->widget(index)) container->fire_tab_sheet_change(now, 0);
      if (before && previous != index) container->fire_tab_sheet_change(before, 1);
      previous = index;
    });
    QObject::connect(pages, &QTabWidget::tabCloseRequested, pages, [this, container](int index) {
      if (QWidget* page = pages->widget(index)) container->fire_tab_sheet_change(page, 2);
    });
  }
  // The 3D view's menu as the main window builds it: its two commands, then the plug-ins' items.
  void build_view_menu(plugin::PluginContainer& container) {
    const int menu = controls["viewer_popup"];
    ribbon->clear_links(menu);
    ribbon->link(menu, controls["btn_hide_selected"]);
    ribbon->link(menu, controls["btn_select_group"]);
    container.fire_context_menu(menu);
  }
  std::vector<int> menu_items(const char* menu) const {
    std::vector<int> items;
    for (int link : ribbon->links(controls.at(menu))) items.push_back(ribbon->link_item(link));
    return items;
  }
  int control(const char* name) const { return controls.at(name); }

  QMainWindow window;
  Ribbon* ribbon;
  QTabWidget* pages;
  QWidget* properties;
  QWidget* location;
  std::map<std::string, int> controls;
  int previous = 0;
};

// The window, then plug-ins loaded from copies of the good test plug-in under `names`.
struct Ui_Host {
  // Copies of the plug-in `kind` under `names`; the ui plug-in's images go beside it.
  explicit Ui_Host(const std::vector<std::string>& names = {"a_good.so"},
                   const std::string& kind = "good") {
    for (const std::string& name : names) folder.add(kind, name);
    if (kind == "ui") {
      std::filesystem::copy(std::filesystem::path(TEST_PLUGIN_DIR) / "ui_images",
                            folder.path() / "ui_images");
    }
    host = std::make_unique<Loaded_Host>(folder, [this](Loaded_Host& h) { ui.attach(h); });
  }
  plugin::PluginHandle handle(size_t i = 0) { return host->at(i).handle; }
  plugin::Plugin& at(size_t i = 0) { return host->at(i); }
  // The ribbon id of a plug-in's item number.
  int ribbon_id(int32_t item, size_t i = 0) { return host->at(i).find_item(item); }
  Ribbon& ribbon() { return *ui.ribbon; }

  Ui_Window ui;
  Plugin_Folder folder;
  std::unique_ptr<Loaded_Host> host;  // first to go: the plug-ins take their items with them
};

}  // namespace plugin_test
