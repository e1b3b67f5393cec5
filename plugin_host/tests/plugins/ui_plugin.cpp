// A test plug-in with a user interface: its own ribbon tab with every kind of item and a
// gallery, items in the 3D view's context menu and in its gallery items' menu, and a closable
// tab sheet that it fills with a magenta X11 window of its own. Its images lie in "ui_images"
// beside the library. It binds the program's functions by name, as real plug-ins do.
#define PLUGIN_ABI_NO_PROTOTYPES
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <string>

#include "plugin_host/plugin_abi.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

PluginHandle handle = nullptr;
// Ids of buttons that build_ribbon() creates once; the menu callbacks only add them again by id.
int32_t view_items[2] = {};
int32_t gallery_menu_item = 0;
int32_t sheet = 0;
// Ends in '/', so image() can append a file name directly. It stays empty if the library's path
// can't be found, which leaves bare file names.
std::u16string image_folder;

// The sheet's own window, a child of the window the program hands over.
Display* display = nullptr;
// The window of the last usable placement, 0 before the first; placed() compares against it to
// choose between creating and resizing.
Window sheet_parent = 0;
Window sheet_window = 0;
// Counts every call of placed(), including those it ignores for a missing window or an empty size.
int placements = 0;

// Gives null for a name the program doesn't export; callers use the result unchecked, so every
// name must exist.
template <class F>
F bind(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Widens each char on its own, so names must be ASCII. The string is returned by value: a caller's
// c_str() lasts only to the end of the full call expression.
std::u16string image(const char* name) {
  std::u16string path = image_folder;
  for (const char* c = name; *c; ++c) path += char16_t(*c);
  return path;
}

// The one callback behind every item here; the items exist to be shown, so a click does nothing.
void clicked() {}

// Registered for the 3D view's context menu; it adds the two ready-made buttons instead of
// creating new ones each time.
void add_view_items() {
  auto add = bind<PluginFn_add_context_button>("add_context_button");
  for (int32_t item : view_items) add(handle, item);
}

void add_gallery_items() { bind<PluginFn_add_context_button>("add_context_button")(handle, gallery_menu_item); }

// Fits the magenta window to the sheet: a changed parent gets a new child window, the same parent
// only a resize.
void placed(const TabSheetPlacement* placement) {
  ++placements;
  // X11 refuses a window with a zero side, and a negative size would become a huge one in the
  // unsigned conversion below.
  if (placement->window == 0 || placement->width <= 0 || placement->height <= 0) return;
  // Opened at the first usable placement and kept until the unload; after a failure the next
  // placement tries again.
  if (display == nullptr) display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  const auto parent = Window(placement->window);
  const auto width = unsigned(placement->width), height = unsigned(placement->height);
  if (parent != sheet_parent) {
    // A new native window for the sheet (first placement, or the panel floated).
    if (sheet_window != 0) XDestroyWindow(display, sheet_window);
    sheet_parent = parent;
    // The X server paints the background colour itself, so the sheet shows magenta without any
    // drawing or event handling here.
    sheet_window = XCreateSimpleWindow(display, parent, 0, 0, width, height, 0, 0, 0xFF00FFu);
    XMapWindow(display, sheet_window);
  } else {
    XResizeWindow(display, sheet_window, width, height);
  }
  // No event loop runs on this connection to flush it, so without this the requests could stay in
  // Xlib's buffer. It also waits until the server has handled them.
  XSync(display, False);
}

// A button with texts and an optional small and large image.
int32_t button(int32_t id, const char16_t* caption, const char16_t* hint, const char* small,
               const char* large) {
  bind<PluginFn_set_button_text>("set_button_text")(handle, id, caption, hint);
  if (small) bind<PluginFn_set_button_small_image>("set_button_small_image")(handle, id, image(small).c_str());
  if (large) bind<PluginFn_set_button_image>("set_button_image")(handle, id, image(large).c_str());
  // Handing the id back lets creation, labelling and the next call nest in one expression.
  return id;
}

// Needs handle and image_folder set. Each create call takes its parent's id, so the order is tab,
// groups, then items.
void build_ribbon() {
  const PluginHandle h = handle;
  const int32_t tab = bind<PluginFn_create_tab>("create_tab")(h, u"Survey");
  auto group = bind<PluginFn_create_group>("create_group");
  const int32_t markers = group(h, tab, u"Markers");
  const int32_t options = group(h, tab, u"Options");
  const int32_t library = group(h, tab, u"Library");
  auto large = bind<PluginFn_create_button>("create_button");
  auto small = bind<PluginFn_create_small_button>("create_small_button");
  auto state = bind<PluginFn_set_button_state>("set_button_state");
  auto add = bind<PluginFn_add_button>("add_button");
  button(large(h, markers, &clicked), u"Place marker", u"Places a marker on the picked object",
         "pin.png", "survey.png");
  button(small(h, markers, &clicked), u"Measure", u"Measures between markers", "flag.png", nullptr);
  button(small(h, markers, &clicked), u"Clear", u"Removes every marker", "box.png", nullptr);
  const int32_t labels = button(bind<PluginFn_create_checkbox>("create_checkbox")(h, options, &clicked),
                                u"Show labels", nullptr, nullptr, nullptr);
  state(h, labels, true, true);
  auto radio = bind<PluginFn_create_radio_button>("create_radio_button");
  state(h, button(radio(h, options, &clicked), u"Metres", nullptr, nullptr, nullptr), true, true);
  button(radio(h, options, &clicked), u"Feet", nullptr, nullptr, nullptr);
  // Takes no id, so its place in the sequence matters: after the radio buttons and before Export.
  bind<PluginFn_begin_control_group>("begin_control_group")(h);
  const int32_t export_button = button(
      bind<PluginFn_create_dropdown_button>("create_dropdown_button")(h, options, &clicked),
      u"Export", u"Exports the markers", "diamond.png", "diamond.png");
  // With -1 in place of a group the button stands in no ribbon group; add_button then hangs it
  // under Export.
  add(h, export_button, button(large(h, -1, &clicked), u"As CSV", nullptr, nullptr, nullptr));
  add(h, export_button, button(large(h, -1, &clicked), u"As XLSX", nullptr, nullptr, nullptr));
  const int32_t more = button(bind<PluginFn_create_sub_button2>("create_sub_button2")(h, options, false, &clicked),
                              u"More", nullptr, "tri.png", "tri.png");
  bind<PluginFn_add_separator>("add_separator")(h, more, u"Tools");
  add(h, more, button(small(h, -1, &clicked), u"Renumber markers", nullptr, nullptr, nullptr));

  const int32_t gallery = button(
      bind<PluginFn_create_gallery_button>("create_gallery_button")(h, library, false, &clicked),
      u"Symbols", u"Marker symbols", "pin.png", "pin.png");
  bind<PluginFn_set_gallery_style>("set_gallery_style")(h, gallery, 3, 0);
  // A null image ends a category's list early, and images and texts run in parallel by index.
  struct Category {
    const char16_t* caption;
    const char* images[3];
    const char16_t* texts[3];
  } categories[] = {
      {u"Markers", {"pin.png", "flag.png", "diamond.png"}, {u"Pin", u"Flag", u"Diamond"}},
      {u"Shapes", {"box.png", "tri.png", nullptr}, {u"Box", u"Triangle", nullptr}},
  };
  for (const Category& c : categories) {
    const int32_t category = bind<PluginFn_create_gallery_category>("create_gallery_category")(h, gallery);
    bind<PluginFn_set_gallery_category_text>("set_gallery_category_text")(h, category, c.caption);
    bind<PluginFn_set_gallery_category_style>("set_gallery_category_style")(h, category, 1, 2);
    // Markers fills all three places; Shapes stops at i = 2 on its null image, so the gallery gets
    // five items.
    for (int i = 0; i < 3 && c.images[i]; ++i) {
      const int32_t item = bind<PluginFn_create_gallery_item>("create_gallery_item")(h, category, &clicked);
      bind<PluginFn_set_gallery_item_text>("set_gallery_item_text")(h, item, c.texts[i], nullptr);
      bind<PluginFn_set_gallery_item_image>("set_gallery_item_image")(h, item, image(c.images[i]).c_str());
    }
  }
  // These three belong to no group either; they appear only when the callbacks registered below
  // add them to a menu.
  view_items[0] = button(large(h, -1, &clicked), u"Add marker here", nullptr, "pin.png", nullptr);
  view_items[1] = button(large(h, -1, &clicked), u"Remove markers", nullptr, "box.png", nullptr);
  gallery_menu_item = button(large(h, -1, &clicked), u"Use as default symbol", nullptr, nullptr, nullptr);
  // Registered after the ids are stored, so a menu never gets the initial zeros.
  bind<PluginFn_on_context_menu>("on_context_menu")(h, &add_view_items);
  bind<PluginFn_on_gallery_item_context_menu>("on_gallery_item_context_menu")(h, &add_gallery_items);
}

}  // namespace

EXPORT void get_api_verion(const ApiVersion*, ApiVersion* own) {
  own->major = 5;
  own->minor = 16;
}

// Sets only two texts and leaves the other fields as the caller passed them.
EXPORT void get_plugin_info(PluginInfoStrings* info) {
  info->name = u"Survey markers";
  info->producer = u"Corvane tests";
}

// Order matters: the handle serves every call, the image folder must be known before the ribbon
// loads images, and the placement callback must stand before the sheet that triggers it.
EXPORT void on_plugin_load(PluginHandle h, int32_t, uintptr_t) {
  handle = h;
  Dl_info self{};
  // Any address inside this library would do; dladdr returns 0 when it can't match one.
  if (dladdr(reinterpret_cast<void*>(&build_ribbon), &self) != 0 && self.dli_fname != nullptr) {
    std::string folder = self.dli_fname;
    // "/opt/p/libui.so" becomes "/opt/p/". Without a slash npos + 1 wraps to 0, the whole name
    // goes, and the folder is relative.
    folder.erase(folder.find_last_of('/') + 1);
    folder += "ui_images/";
    image_folder.assign(folder.begin(), folder.end());
  }
  build_ribbon();
  bind<PluginFn_on_tab_sheet_placement>("on_tab_sheet_placement")(h, &placed);
  sheet = bind<PluginFn_create_tab_sheet>("create_tab_sheet")(h, u"Survey notes", true);
  bind<PluginFn_activate_tab_sheet>("activate_tab_sheet")(h, sheet);
}

EXPORT void on_plugin_unload() {
  // Null when no usable placement ever came or the display couldn't be opened.
  if (display != nullptr) {
    // The program destroys the sheet's native window, and ours with it.
    XCloseDisplay(display);
    display = nullptr;
  }
}

// ---- for the tests
EXPORT int test_ui_placements() { return placements; }
// The X id lets a test find the window on the server; it is 0 until the first usable placement.
EXPORT unsigned long test_ui_sheet_window() { return sheet_window; }
