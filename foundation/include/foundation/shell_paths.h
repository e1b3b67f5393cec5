#pragma once
// The user's folders, path joining and temporary file names.

#include <string>
#include <string_view>

// Kinds of special_folder.
constexpr int special_folder_local = 0;  // also any kind other than 1 and 2
constexpr int special_folder_roaming = 1;
constexpr int special_folder_all_users = 2;

// Shell folder ids accepted by special_folder_of_csidl.
constexpr int csidl_appdata = 0x1A;
constexpr int csidl_local_appdata = 0x1C;
constexpr int csidl_common_appdata = 0x23;

// The folder for a kind, without a trailing separator: local (settings files) is
// $XDG_CONFIG_HOME (default ~/.config); roaming is $XDG_DATA_HOME (default ~/.local/share);
// all users is $XDG_DATA_HOME too, since Linux has no writable folder shared by all users.
// Relative values of the variables are ignored, as the XDG rules say.
std::u16string special_folder(int kind);
// The same by shell folder id; "" for any other id or when no home folder can be found.
std::u16string special_folder_of_csidl(int csidl);

// folder and sub_folder joined, ending with a separator. An absolute sub_folder is the result
// itself. Throws std::invalid_argument for a NUL character.
std::u16string path_join_dir(std::u16string_view folder, std::u16string_view sub_folder);
// folder and file_name joined; a non-empty extension (with or without its dot) replaces the
// file name's extension. An empty folder leaves the file name alone.
std::u16string path_join_file(std::u16string_view folder, std::u16string_view file_name,
                              std::u16string_view extension);

// A new, empty, uniquely named file "tmpXXXXXX" in $TMPDIR (default /tmp), created with
// owner-only permissions; "" when it cannot be made.
std::u16string ost_temp_file_name();
