#pragma once
// TIniForm: a TSizeForm that remembers its placement (position, size, window state) and one
// text of its own between runs, in the settings' window list.

#include <string>

#include "foundation/gui/size_form.h"
#include "foundation/ost_windows_config.h"

class TIniForm : public TSizeForm {
 public:
  // A dialog with a maximize button and no minimize button.
  explicit TIniForm(QWidget* parent = nullptr);

  // The window list in which every TIniForm keeps its placement (the program settings' list),
  // set by start-up before the first form is made; null keeps nothing.
  static void set_window_list(Ost_windows_config* list);
  static Ost_windows_config* window_list();

  // Remembers the id and key name (null = none); sets the client size to the given one, not
  // below the minimum (a size of 0 keeps the current one); centres the form on the screen; sets
  // the window state and the minimum client size; then restores the placement stored under the
  // id, kept on the desktop and not below the minimum. `stored_data` gets the text stored with it,
  // "" when nothing is stored. Called from the derived form's constructor.
  void load_placement(const std::string& form_id, int min_client_width, std::string& stored_data,
                      const char* key_name, Window_State state, int client_width, int client_height,
                      int min_client_height);

  // Stores the form's normal placement, its state and `stored_data` under the form's id; nothing
  // when the id is empty or no window list is set. Called when the form closes.
  void save_placement(const std::string& stored_data);

  const std::string& form_id() const { return form_id_; }
  const std::string& key_name() const { return key_name_; }

 private:
  std::string form_id_;
  std::string key_name_;
};
