#pragma once
// Lists of files the user worked with, shown by the ribbon: the application menu's pane (recent
// files with pins) and the drop-down menus of ribbon buttons. LastOpenedFiles keeps the rules
// over a most-recently-used list of the settings; the views fill the ribbon from it each time
// they pop up. Nothing here touches the disk: the lists are saved with the settings.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

#include "foundation/ost_config_list.h"
#include "ui/ribbon/ribbon.h"

class LastOpenedFiles {
 public:
  // Opens the path; true when the entry should leave the recent list (opened, or reported
  // missing).
  using Open_Callback = std::function<bool(const std::u16string& path)>;

  virtual ~LastOpenedFiles() = default;

  // Binds the list (not owned) and rebuilds the view.
  void set_recent_list(Ost_config_list* list);
  Ost_config_list* recent_list() const { return recent_; }
  // An optional second list of pinned paths (not owned).
  void set_pinned_list(Ost_config_list* list) { pinned_ = list; }
  Ost_config_list* pinned_list() const { return pinned_; }

  // Pinned: the path leaves the recent list for the pinned one. Otherwise it goes to the top of
  // the recent list unless it is pinned. Blank paths are ignored.
  void add_file(std::u16string_view path, bool pinned);
  void remove_file(std::u16string_view path, bool also_pinned);
  void set_on_open(Open_Callback callback) { on_open_ = std::move(callback); }
  // Calls the open call-back with its own copy of the path (the call-back may change the list
  // the path came from); when it answers true the path leaves the recent list.
  void open_file(std::u16string path);

  virtual void rebuild() = 0;

 protected:
  Ost_config_list* recent_ = nullptr;
  Ost_config_list* pinned_ = nullptr;
  Open_Callback on_open_;
};

// The file name shown for a path: the part after the last separator, or the whole path when that
// part is empty.
std::u16string_view file_name_of(std::u16string_view path);
// A menu caption: "&", the hot key (1-9, then A, B, ...), a space and the file name with every
// "&" doubled.
std::u16string recent_menu_caption(int number, std::u16string_view path);

// The application menu's pane: pinned entries, then recent ones. The menu's popup rebuilds it
// (then calls the chained handler), its close-up brings the pins the user set into the lists.
class LastOpenedFilesExtraPane : public LastOpenedFiles {
 public:
  explicit LastOpenedFilesExtraPane(Ribbon& ribbon);
  // Takes its handlers off the ribbon.
  ~LastOpenedFilesExtraPane() override;

  void rebuild() override;
  std::function<void()> on_popup_chained;

  // Pins set in the pane move their paths between the lists.
  void synchronise_pins();

 private:
  QPointer<Ribbon> ribbon_;
  std::vector<std::u16string> shown_;  // the paths of the pane's entries, in order
};

// A ribbon popup menu of recent entries below its design-time items.
class LastOpenedFilesMenu : public LastOpenedFiles {
 public:
  // The menu's popup handler becomes the rebuild.
  LastOpenedFilesMenu(Ribbon& ribbon, int menu);
  ~LastOpenedFilesMenu() override;

  // Shown above the entries in a separator; empty: no separator.
  void set_caption(std::u16string_view caption) { caption_ = caption; }

  void rebuild() override;
  // The buttons the last rebuild made, top first.
  const std::vector<int>& entry_items() const { return made_items_; }

 private:
  void free_made_items();

  QPointer<Ribbon> ribbon_;
  int menu_;
  std::u16string caption_;
  std::vector<int> made_items_;  // buttons and the caption separator
};
