/*
 * Feeds two views from a list of recent paths and a list of pinned ones: the entries of the
 * application menu and the numbered buttons of a popup menu. Both views are filled afresh from the
 * lists when their menu pops up. A click on a path goes through open_file to the handler. The
 * application menu also reads its pins back when it closes and moves paths between the lists to
 * match.
 */
#include "ui/ribbon/recent_files.h"

#include "ui/ribbon/popup_adapter.h"

void LastOpenedFiles::set_recent_list(Ost_config_list* list) {
  recent_ = list;
  rebuild();
}

void LastOpenedFiles::add_file(std::u16string_view path, bool pinned) {
  if (pinned_ != nullptr) {
    if (pinned) {
      // A path being pinned leaves the recent list, so that the menu does not show it twice.
      if (recent_ != nullptr) recent_->remove(trim_config_text(path));
      pinned_->add(path);
    } else if (pinned_->index_of(trim_config_text(path)) < 0 && recent_ != nullptr) {
      // A path that is already pinned stays as it is.
      recent_->add(path);
    }
  } else if (recent_ != nullptr) {
    recent_->add(path);
  }
}

void LastOpenedFiles::remove_file(std::u16string_view path, bool also_pinned) {
  if (also_pinned && pinned_ != nullptr) pinned_->remove(path);
  if (recent_ != nullptr) recent_->remove(path);
}

// The path is taken by value, so it stays valid if the handler rebuilds shown_. A path that the
// handler reports as opened leaves the recent list.
void LastOpenedFiles::open_file(std::u16string path) {
  if (!on_open_) return;
  if (on_open_(path) && recent_ != nullptr) recent_->remove(path);
}

// "dir/a.txt" gives "a.txt", while "dir/" is returned whole. The result views the caller's string.
std::u16string_view file_name_of(std::u16string_view path) {
  const auto slash = path.find_last_of(u"/\\");
  if (slash == std::u16string_view::npos || slash + 1 == path.size()) return path;
  return path.substr(slash + 1);
}

namespace {

// The file name with every "&" doubled: shown as itself, not as a hot-key mark.
std::u16string shown_file_name(std::u16string_view path) {
  std::u16string name;
  for (char16_t c : file_name_of(path)) {
    if (c == u'&') name += u'&';
    name += c;
  }
  return name;
}

}  // namespace

// Number 1 gives "&1 name", 10 gives "&A name" and 35 gives "&Z name".
std::u16string recent_menu_caption(int number, std::u16string_view path) {
  std::u16string caption = u"&";
  caption += number <= 9 ? static_cast<char16_t>(u'0' + number)
                         : static_cast<char16_t>(u'A' + (number - 10));
  caption += u' ';
  return caption + shown_file_name(path);
}

// --- the application menu's pane

LastOpenedFilesExtraPane::LastOpenedFilesExtraPane(Ribbon& ribbon) : ribbon_(&ribbon) {
  ribbon.on_app_entry_click([this](int index) {
    if (index < 0 || index >= static_cast<int>(shown_.size())) return;
    open_file(shown_[static_cast<std::size_t>(index)]);
  });
  ribbon.on_popup(ribbon.app_menu(), [this](int) {
    rebuild();
    if (on_popup_chained) on_popup_chained();
  });
  ribbon.on_close_up(ribbon.app_menu(), [this](int) { synchronise_pins(); });
}

LastOpenedFilesExtraPane::~LastOpenedFilesExtraPane() {
  if (!ribbon_) return;
  // The handlers capture this, so they must be unset before the pane goes.
  ribbon_->on_app_entry_click({});
  ribbon_->on_popup(ribbon_->app_menu(), {});
  ribbon_->on_close_up(ribbon_->app_menu(), {});
}

void LastOpenedFilesExtraPane::rebuild() {
  if (!ribbon_) return;
  ribbon_->clear_app_entries();
  shown_.clear();
  // Without a pinned list nothing can be pinned, so no pins show.
  ribbon_->set_app_pins_shown(pinned_ != nullptr);
  const auto add = [this](const Ost_config_list* list, bool pinned) {
    if (list == nullptr) return;
    for (const std::u16string& path : list->strings()) {
      ribbon_->add_app_entry(shown_file_name(path), path, pinned);
      // shown_ grows in step with the ribbon's entries, so an entry's index finds its path.
      shown_.push_back(path);
    }
  };
  add(pinned_, true);
  add(recent_, false);
}

void LastOpenedFilesExtraPane::synchronise_pins() {
  if (!ribbon_ || pinned_ == nullptr) return;
  const std::vector<std::u16string> paths = shown_;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::u16string& path = paths[i];
    const bool pinned = ribbon_->app_entry_pinned(static_cast<int>(i));
    const bool in_pinned = pinned_->index_of(path) >= 0;
    if (pinned && !in_pinned) {
      add_file(path, true);
    } else if (!pinned && in_pinned) {
      // The path must leave the pinned list first: add_file ignores an unpinned path that is still
      // there.
      remove_file(path, true);
      add_file(path, false);
    }
  }
}

// --- a ribbon popup menu

LastOpenedFilesMenu::LastOpenedFilesMenu(Ribbon& ribbon, int menu) : ribbon_(&ribbon), menu_(menu) {
  ribbon.on_popup(menu, [this](int) { rebuild(); });
}

LastOpenedFilesMenu::~LastOpenedFilesMenu() {
  if (ribbon_) ribbon_->on_popup(menu_, {});
  free_made_items();
}

void LastOpenedFilesMenu::free_made_items() {
  if (ribbon_) {
    for (int item : made_items_) ribbon_->remove(item);
  }
  made_items_.clear();
}

void LastOpenedFilesMenu::rebuild() {
  if (!ribbon_) return;
  Ribbon& ribbon = *ribbon_;
  ribbon.begin_update();
  // Removing an item also removes its links from the menu.
  free_made_items();
  remove_unnamed_bar_item_links(ribbon, menu_);
  if (!caption_.empty()) {
    const int separator = ribbon.add_item(Item_Kind::separator);
    ribbon.set_caption(separator, caption_);
    ribbon.set_separator_caption_shown(separator, true);
    ribbon.link(menu_, separator);
    made_items_.push_back(separator);
  }
  if (recent_ != nullptr) {
    int number = 0;
    for (const std::u16string& path : recent_->strings()) {
      const int button = ribbon.add_item(Item_Kind::button);
      ribbon.set_caption(button, recent_menu_caption(++number, path));
      ribbon.set_hint(button, path);
      // The button keeps its own copy of the path, independent of later changes to the list.
      ribbon.on_click(button, [this, path](int) { open_file(path); });
      ribbon.link(menu_, button);
      made_items_.push_back(button);
    }
  }
  ribbon.end_update();
}
