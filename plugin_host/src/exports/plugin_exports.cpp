// generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit
// The program's exported functions: each resolves the caller's handle on the main thread
// and runs the plug-in object's method of the same name; other threads send the call there.
#include <bit>
#include <cstdint>

#include "exports/export_support.h"
#include "exports/plugin_api.h"
#include "plugin_host/plugin.h"

namespace plugin::api {

using namespace plugin::exports;

ObjectId get_selected_id(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 0, 0, 0, 0);
      return result;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_selected_id();
  } catch (...) {
    export_failed(plugin, "get_selected_id");
  }
  return 0;
}

ObjectId get_all_objects_id(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 1, 0, 0, 0);
      return result;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_all_objects_id();
  } catch (...) {
    export_failed(plugin, "get_all_objects_id");
  }
  return 0;
}

void set_color(PluginHandle plugin, ObjectId id, uint32_t color, bool transparent) {
  try {
    if (!on_main_thread()) {
      send(plugin, 2, uint64_t(id), uint64_t(uint32_t(color)), uint64_t(transparent ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_color(id, color, transparent);
  } catch (...) {
    export_failed(plugin, "set_color");
  }
}

void set_color_object(PluginHandle plugin, ObjectId id, uint32_t color, bool transparent) {
  try {
    if (!on_main_thread()) {
      send(plugin, 3, uint64_t(id), uint64_t(uint32_t(color)), uint64_t(transparent ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_color_object(id, color, transparent);
  } catch (...) {
    export_failed(plugin, "set_color_object");
  }
}

void set_default_color(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      send(plugin, 4, uint64_t(id), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_default_color(id);
  } catch (...) {
    export_failed(plugin, "set_default_color");
  }
}

void use_selection_color(PluginHandle plugin, bool on) {
  try {
    if (!on_main_thread()) {
      send(plugin, 5, uint64_t(on ? 1 : 0), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->use_selection_color(on);
  } catch (...) {
    export_failed(plugin, "use_selection_color");
  }
}

void set_visible(PluginHandle plugin, ObjectId id, int32_t visibility) {
  try {
    if (!on_main_thread()) {
      send(plugin, 6, uint64_t(id), uint64_t(int64_t(visibility)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_visible(id, visibility);
  } catch (...) {
    export_failed(plugin, "set_visible");
  }
}

void set_visible_object(PluginHandle plugin, ObjectId id, int32_t visibility) {
  try {
    if (!on_main_thread()) {
      send(plugin, 7, uint64_t(id), uint64_t(int64_t(visibility)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_visible_object(id, visibility);
  } catch (...) {
    export_failed(plugin, "set_visible_object");
  }
}

void set_visible_many(PluginHandle plugin, const ObjectId* ids, uint32_t count, int32_t visibility) {
  try {
    if (!on_main_thread()) {
      send(plugin, 8, uint64_t(reinterpret_cast<uintptr_t>(ids)), uint64_t(uint32_t(count)), uint64_t(int64_t(visibility)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_visible_many(ids, count, visibility);
  } catch (...) {
    export_failed(plugin, "set_visible_many");
  }
}

void set_visible_many_objects(PluginHandle plugin, const ObjectId* ids, uint32_t count, int32_t visibility) {
  try {
    if (!on_main_thread()) {
      send(plugin, 9, uint64_t(reinterpret_cast<uintptr_t>(ids)), uint64_t(uint32_t(count)), uint64_t(int64_t(visibility)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_visible_many_objects(ids, count, visibility);
  } catch (...) {
    export_failed(plugin, "set_visible_many_objects");
  }
}

void set_object_color(PluginHandle plugin, ObjectId id, uint32_t color, bool recursive) {
  try {
    if (!on_main_thread()) {
      send(plugin, 10, uint64_t(id), uint64_t(uint32_t(color)), uint64_t(recursive ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_object_color(id, color, recursive);
  } catch (...) {
    export_failed(plugin, "set_object_color");
  }
}

void set_object_color_rgb(PluginHandle plugin, ObjectId id, uint32_t color, bool recursive) {
  try {
    if (!on_main_thread()) {
      send(plugin, 11, uint64_t(id), uint64_t(uint32_t(color)), uint64_t(recursive ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_object_color_rgb(id, color, recursive);
  } catch (...) {
    export_failed(plugin, "set_object_color_rgb");
  }
}

void set_object_default_color(PluginHandle plugin, ObjectId id, bool recursive) {
  try {
    if (!on_main_thread()) {
      send(plugin, 12, uint64_t(id), uint64_t(recursive ? 1 : 0), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_object_default_color(id, recursive);
  } catch (...) {
    export_failed(plugin, "set_object_default_color");
  }
}

int32_t get_object_color(PluginHandle plugin, ObjectId id, uint8_t* rgba) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 13, uint64_t(id), uint64_t(reinterpret_cast<uintptr_t>(rgba)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_object_color(id, rgba);
  } catch (...) {
    export_failed(plugin, "get_object_color");
  }
  return 0;
}

void set_object_visible(PluginHandle plugin, ObjectId id, int32_t visibility, bool recursive) {
  try {
    if (!on_main_thread()) {
      send(plugin, 14, uint64_t(id), uint64_t(int64_t(visibility)), uint64_t(recursive ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_object_visible(id, visibility, recursive);
  } catch (...) {
    export_failed(plugin, "set_object_visible");
  }
}

void set_object_active(PluginHandle plugin, ObjectId id, bool active, bool recursive) {
  try {
    if (!on_main_thread()) {
      send(plugin, 15, uint64_t(id), uint64_t(active ? 1 : 0), uint64_t(recursive ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_object_active(id, active, recursive);
  } catch (...) {
    export_failed(plugin, "set_object_active");
  }
}

void select(PluginHandle plugin, ObjectId id, bool selected) {
  try {
    if (!on_main_thread()) {
      send(plugin, 16, uint64_t(id), uint64_t(selected ? 1 : 0), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->select(id, selected);
  } catch (...) {
    export_failed(plugin, "select");
  }
}

void unselect_openings(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      send(plugin, 17, uint64_t(id), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->unselect_openings(id);
  } catch (...) {
    export_failed(plugin, "unselect_openings");
  }
}

void select_many(PluginHandle plugin, const ObjectId* ids, uint32_t count, int32_t mode) {
  try {
    if (!on_main_thread()) {
      send(plugin, 18, uint64_t(reinterpret_cast<uintptr_t>(ids)), uint64_t(uint32_t(count)), uint64_t(int64_t(mode)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->select_many(ids, count, mode);
  } catch (...) {
    export_failed(plugin, "select_many");
  }
}

void apply_select_rules(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      send(plugin, 19, 0, 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->apply_select_rules();
  } catch (...) {
    export_failed(plugin, "apply_select_rules");
  }
}

void zoom_to(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      send(plugin, 20, uint64_t(id), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->zoom_to(id);
  } catch (...) {
    export_failed(plugin, "zoom_to");
  }
}

void zoom_to_box(PluginHandle plugin, const ObjectPos* a, const ObjectPos* b) {
  try {
    if (!on_main_thread()) {
      send(plugin, 21, uint64_t(reinterpret_cast<uintptr_t>(a)), uint64_t(reinterpret_cast<uintptr_t>(b)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->zoom_to_box(a, b);
  } catch (...) {
    export_failed(plugin, "zoom_to_box");
  }
}

void get_camera_pos(PluginHandle plugin, CameraPos* out) {
  try {
    if (!on_main_thread()) {
      send(plugin, 22, uint64_t(reinterpret_cast<uintptr_t>(out)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_camera_pos(out);
  } catch (...) {
    export_failed(plugin, "get_camera_pos");
  }
}

void set_camera_pos(PluginHandle plugin, const CameraPos* camera) {
  try {
    if (!on_main_thread()) {
      send(plugin, 23, uint64_t(reinterpret_cast<uintptr_t>(camera)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_camera_pos(camera);
  } catch (...) {
    export_failed(plugin, "set_camera_pos");
  }
}

void get_direction_camera(PluginHandle plugin, CameraDirection* out) {
  try {
    if (!on_main_thread()) {
      send(plugin, 24, uint64_t(reinterpret_cast<uintptr_t>(out)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_direction_camera(out);
  } catch (...) {
    export_failed(plugin, "get_direction_camera");
  }
}

void set_direction_camera(PluginHandle plugin, const CameraDirection* camera) {
  try {
    if (!on_main_thread()) {
      send(plugin, 25, uint64_t(reinterpret_cast<uintptr_t>(camera)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_direction_camera(camera);
  } catch (...) {
    export_failed(plugin, "set_direction_camera");
  }
}

void invalidate(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      send(plugin, 26, 0, 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->invalidate();
  } catch (...) {
    export_failed(plugin, "invalidate");
  }
}

double get_draw_time(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 27, 0, 0, 0);
      return std::bit_cast<double>(result);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0.0;
    return object->get_draw_time();
  } catch (...) {
    export_failed(plugin, "get_draw_time");
  }
  return 0.0;
}

int32_t get_all_objects(PluginHandle plugin, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 28, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_all_objects(out, max);
  } catch (...) {
    export_failed(plugin, "get_all_objects");
  }
  return 0;
}

int32_t get_selected(PluginHandle plugin, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 29, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_selected(out, max);
  } catch (...) {
    export_failed(plugin, "get_selected");
  }
  return 0;
}

int32_t get_visible(PluginHandle plugin, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 30, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_visible(out, max);
  } catch (...) {
    export_failed(plugin, "get_visible");
  }
  return 0;
}

int32_t get_active(PluginHandle plugin, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 31, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_active(out, max);
  } catch (...) {
    export_failed(plugin, "get_active");
  }
  return 0;
}

void get_object_state(PluginHandle plugin, const ObjectId* ids, ObjectState* out, uint32_t count) {
  try {
    if (!on_main_thread()) {
      send(plugin, 32, uint64_t(reinterpret_cast<uintptr_t>(ids)), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(count)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_object_state(ids, out, count);
  } catch (...) {
    export_failed(plugin, "get_object_state");
  }
}

int32_t is_visible(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 33, uint64_t(id), 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->is_visible(id);
  } catch (...) {
    export_failed(plugin, "is_visible");
  }
  return 0;
}

int32_t is_transparent(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 34, uint64_t(id), 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->is_transparent(id);
  } catch (...) {
    export_failed(plugin, "is_transparent");
  }
  return 0;
}

int32_t is_selected(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 35, uint64_t(id), 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->is_selected(id);
  } catch (...) {
    export_failed(plugin, "is_selected");
  }
  return 0;
}

int32_t is_active(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 36, uint64_t(id), 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->is_active(id);
  } catch (...) {
    export_failed(plugin, "is_active");
  }
  return 0;
}

int32_t has_representation(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 37, uint64_t(id), 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->has_representation(id);
  } catch (...) {
    export_failed(plugin, "has_representation");
  }
  return 0;
}

bool get_bounds(PluginHandle plugin, ObjectId id, double* out) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 38, uint64_t(id), uint64_t(reinterpret_cast<uintptr_t>(out)), 0);
      return (result != 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->get_bounds(id, out);
  } catch (...) {
    export_failed(plugin, "get_bounds");
  }
  return false;
}

int32_t get_childs(PluginHandle plugin, ObjectId id, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 39, uint64_t(id), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_childs(id, out, max);
  } catch (...) {
    export_failed(plugin, "get_childs");
  }
  return 0;
}

void get_object_info(PluginHandle plugin, const ObjectId* ids, ObjectInfo* out, uint32_t count) {
  try {
    if (!on_main_thread()) {
      send(plugin, 40, uint64_t(reinterpret_cast<uintptr_t>(ids)), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(count)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_object_info(ids, out, count);
  } catch (...) {
    export_failed(plugin, "get_object_info");
  }
}

void set_user_data(PluginHandle plugin, ObjectId id, const char16_t* data, bool recursive) {
  try {
    if (!on_main_thread()) {
      send(plugin, 41, uint64_t(id), uint64_t(reinterpret_cast<uintptr_t>(data)), uint64_t(recursive ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_user_data(id, data, recursive);
  } catch (...) {
    export_failed(plugin, "set_user_data");
  }
}

const char16_t* get_user_data(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 42, uint64_t(id), 0, 0);
      return reinterpret_cast<const char16_t*>(uintptr_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return nullptr;
    return object->get_user_data(id);
  } catch (...) {
    export_failed(plugin, "get_user_data");
  }
  return nullptr;
}

ObjectId get_project(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 43, uint64_t(id), 0, 0);
      return result;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_project(id);
  } catch (...) {
    export_failed(plugin, "get_project");
  }
  return 0;
}

ObjectId get_building(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 44, uint64_t(id), 0, 0);
      return result;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_building(id);
  } catch (...) {
    export_failed(plugin, "get_building");
  }
  return 0;
}

ObjectId get_storey(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 45, uint64_t(id), 0, 0);
      return result;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_storey(id);
  } catch (...) {
    export_failed(plugin, "get_storey");
  }
  return 0;
}

ObjectId get_parent(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 46, uint64_t(id), 0, 0);
      return result;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_parent(id);
  } catch (...) {
    export_failed(plugin, "get_parent");
  }
  return 0;
}

void get_object_info2(PluginHandle plugin, const ObjectId* ids, ObjectInfo2* out, uint32_t count) {
  try {
    if (!on_main_thread()) {
      send(plugin, 47, uint64_t(reinterpret_cast<uintptr_t>(ids)), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(count)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_object_info2(ids, out, count);
  } catch (...) {
    export_failed(plugin, "get_object_info2");
  }
}

int32_t get_object_materials(PluginHandle plugin, ObjectId id, ObjectRef* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 48, uint64_t(id), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_object_materials(id, out, max);
  } catch (...) {
    export_failed(plugin, "get_object_materials");
  }
  return 0;
}

int32_t get_layers(PluginHandle plugin, ObjectRef* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 49, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_layers(out, max);
  } catch (...) {
    export_failed(plugin, "get_layers");
  }
  return 0;
}

int32_t get_layer_objects(PluginHandle plugin, uint64_t layer, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 50, uint64_t(layer), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_layer_objects(layer, out, max);
  } catch (...) {
    export_failed(plugin, "get_layer_objects");
  }
  return 0;
}

int32_t get_zones(PluginHandle plugin, ObjectRef* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 51, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_zones(out, max);
  } catch (...) {
    export_failed(plugin, "get_zones");
  }
  return 0;
}

int32_t get_zone_objects(PluginHandle plugin, uint64_t zone, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 52, uint64_t(zone), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_zone_objects(zone, out, max);
  } catch (...) {
    export_failed(plugin, "get_zone_objects");
  }
  return 0;
}

int32_t get_property_sets(PluginHandle plugin, ObjectId id, PropertySetInfo* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 53, uint64_t(id), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_property_sets(id, out, max);
  } catch (...) {
    export_failed(plugin, "get_property_sets");
  }
  return 0;
}

int32_t get_properties(PluginHandle plugin, const PropertyQuery* query, PropertyInfo* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 54, uint64_t(reinterpret_cast<uintptr_t>(query)), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_properties(query, out, max);
  } catch (...) {
    export_failed(plugin, "get_properties");
  }
  return 0;
}

int32_t get_properties2(PluginHandle plugin, const PropertyQuery* query, PropertyInfo2* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 55, uint64_t(reinterpret_cast<uintptr_t>(query)), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_properties2(query, out, max);
  } catch (...) {
    export_failed(plugin, "get_properties2");
  }
  return 0;
}

int32_t filter_properties(PluginHandle plugin, const PropertyFilter* filter, PropertyInfo* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 56, uint64_t(reinterpret_cast<uintptr_t>(filter)), uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->filter_properties(filter, out, max);
  } catch (...) {
    export_failed(plugin, "filter_properties");
  }
  return 0;
}

void select_property(PluginHandle plugin, int32_t set_index, int32_t property_index, bool value_column) {
  try {
    if (!on_main_thread()) {
      send(plugin, 57, uint64_t(int64_t(set_index)), uint64_t(int64_t(property_index)), uint64_t(value_column ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->select_property(set_index, property_index, value_column);
  } catch (...) {
    export_failed(plugin, "select_property");
  }
}

double get_unit_factor(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 58, 0, 0, 0);
      return std::bit_cast<double>(result);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0.0;
    return object->get_unit_factor();
  } catch (...) {
    export_failed(plugin, "get_unit_factor");
  }
  return 0.0;
}

int32_t first_geometry(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 59, uint64_t(id), 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->first_geometry(id);
  } catch (...) {
    export_failed(plugin, "first_geometry");
  }
  return 0;
}

int32_t get_geometry(PluginHandle plugin, GeometryTriangle* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 60, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_geometry(out, max);
  } catch (...) {
    export_failed(plugin, "get_geometry");
  }
  return 0;
}

int32_t next_geometry(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 61, 0, 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->next_geometry();
  } catch (...) {
    export_failed(plugin, "next_geometry");
  }
  return 0;
}

void on_measure_change(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 62, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_measure_change(callback);
  } catch (...) {
    export_failed(plugin, "on_measure_change");
  }
}

void on_tab_sheet_placement(PluginHandle plugin, TabSheetPlacementCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 63, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_tab_sheet_placement(callback);
  } catch (...) {
    export_failed(plugin, "on_tab_sheet_placement");
  }
}

void on_tab_sheet_change(PluginHandle plugin, TabSheetChangeCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 64, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_tab_sheet_change(callback);
  } catch (...) {
    export_failed(plugin, "on_tab_sheet_change");
  }
}

void get_measure(PluginHandle plugin, MeasureInfo* out) {
  try {
    if (!on_main_thread()) {
      send(plugin, 65, uint64_t(reinterpret_cast<uintptr_t>(out)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_measure(out);
  } catch (...) {
    export_failed(plugin, "get_measure");
  }
}

int32_t get_measure_objects(PluginHandle plugin, ObjectId* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 66, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_measure_objects(out, max);
  } catch (...) {
    export_failed(plugin, "get_measure_objects");
  }
  return 0;
}

int32_t get_measure_elements(PluginHandle plugin, double* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 67, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_measure_elements(out, max);
  } catch (...) {
    export_failed(plugin, "get_measure_elements");
  }
  return 0;
}

void clear_measure(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      send(plugin, 68, 0, 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->clear_measure();
  } catch (...) {
    export_failed(plugin, "clear_measure");
  }
}

void set_measure_type(PluginHandle plugin, int32_t type, int32_t unused) {
  try {
    if (!on_main_thread()) {
      send(plugin, 69, uint64_t(int64_t(type)), uint64_t(int64_t(unused)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_measure_type(type, unused);
  } catch (...) {
    export_failed(plugin, "set_measure_type");
  }
}

int32_t get_measure_state(PluginHandle plugin, void* buffer, uint32_t size) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 70, uint64_t(reinterpret_cast<uintptr_t>(buffer)), uint64_t(uint32_t(size)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_measure_state(buffer, size);
  } catch (...) {
    export_failed(plugin, "get_measure_state");
  }
  return 0;
}

void set_measure_state(PluginHandle plugin, int32_t refresh, const void* blob, uint32_t size) {
  try {
    if (!on_main_thread()) {
      send(plugin, 71, uint64_t(int64_t(refresh)), uint64_t(reinterpret_cast<uintptr_t>(blob)), uint64_t(uint32_t(size)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_measure_state(refresh, blob, size);
  } catch (...) {
    export_failed(plugin, "set_measure_state");
  }
}

double get_volume(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 72, uint64_t(id), 0, 0);
      return std::bit_cast<double>(result);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0.0;
    return object->get_volume(id);
  } catch (...) {
    export_failed(plugin, "get_volume");
  }
  return 0.0;
}

double get_total_area(PluginHandle plugin, ObjectId id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 73, uint64_t(id), 0, 0);
      return std::bit_cast<double>(result);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0.0;
    return object->get_total_area(id);
  } catch (...) {
    export_failed(plugin, "get_total_area");
  }
  return 0.0;
}

const char16_t* get_loaded_ifc_path(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 74, 0, 0, 0);
      return reinterpret_cast<const char16_t*>(uintptr_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return nullptr;
    return object->get_loaded_ifc_path();
  } catch (...) {
    export_failed(plugin, "get_loaded_ifc_path");
  }
  return nullptr;
}

bool load_ifc(PluginHandle plugin, const char16_t* path) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 75, uint64_t(reinterpret_cast<uintptr_t>(path)), 0, 0);
      return (result != 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->load_ifc(path);
  } catch (...) {
    export_failed(plugin, "load_ifc");
  }
  return false;
}

ObjectId calculate_object_id(PluginHandle plugin, const char* global_id) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 76, uint64_t(reinterpret_cast<uintptr_t>(global_id)), 0, 0);
      return result;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->calculate_object_id(global_id);
  } catch (...) {
    export_failed(plugin, "calculate_object_id");
  }
  return 0;
}

void on_model_load(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 77, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_model_load(callback);
  } catch (...) {
    export_failed(plugin, "on_model_load");
  }
}

bool file_was_added(PluginHandle plugin) {
  try {
    if (!on_main_thread()) return false;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->file_was_added();
  } catch (...) {
    export_failed(plugin, "file_was_added");
  }
  return false;
}

bool save_file(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 78, 0, 0, 0);
      return (result != 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->save_file();
  } catch (...) {
    export_failed(plugin, "save_file");
  }
  return false;
}

bool begin_read_qpf(PluginHandle plugin, const char16_t* entry) {
  try {
    if (!on_main_thread()) return false;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->begin_read_qpf(entry);
  } catch (...) {
    export_failed(plugin, "begin_read_qpf");
  }
  return false;
}

int32_t read_qpf(PluginHandle plugin, void* buffer, int32_t length) {
  try {
    if (!on_main_thread()) return 0;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->read_qpf(buffer, length);
  } catch (...) {
    export_failed(plugin, "read_qpf");
  }
  return 0;
}

int32_t get_qpf_size(PluginHandle plugin) {
  try {
    if (!on_main_thread()) return 0;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_qpf_size();
  } catch (...) {
    export_failed(plugin, "get_qpf_size");
  }
  return 0;
}

void on_save_qpf(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 79, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_save_qpf(callback);
  } catch (...) {
    export_failed(plugin, "on_save_qpf");
  }
}

bool begin_write_qpf(PluginHandle plugin, const char16_t* entry) {
  try {
    if (!on_main_thread()) return false;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->begin_write_qpf(entry);
  } catch (...) {
    export_failed(plugin, "begin_write_qpf");
  }
  return false;
}

bool write_qpf(PluginHandle plugin, const void* buffer, int32_t length) {
  try {
    if (!on_main_thread()) return false;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->write_qpf(buffer, length);
  } catch (...) {
    export_failed(plugin, "write_qpf");
  }
  return false;
}

void need_save_changes(PluginHandle plugin, bool value) {
  on_calling_thread_need_save_changes(plugin, value);
}

void need_save_qpf(PluginHandle plugin, bool value) {
  on_calling_thread_need_save_qpf(plugin, value);
}

void on_selection_change(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 80, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_selection_change(callback);
  } catch (...) {
    export_failed(plugin, "on_selection_change");
  }
}

int32_t get_clicked_pos(PluginHandle plugin, PickPos* out) {
  try {
    if (!on_main_thread()) return 0;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_clicked_pos(out);
  } catch (...) {
    export_failed(plugin, "get_clicked_pos");
  }
  return 0;
}

void on_hover(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 81, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_hover(callback);
  } catch (...) {
    export_failed(plugin, "on_hover");
  }
}

void set_hover_objects(PluginHandle plugin, const ObjectId* ids, uint32_t count) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_hover_objects(ids, count);
  } catch (...) {
    export_failed(plugin, "set_hover_objects");
  }
}

void get_hovered_pos(PluginHandle plugin, PickPos* out) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_hovered_pos(out);
  } catch (...) {
    export_failed(plugin, "get_hovered_pos");
  }
}

void on_draw(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 83, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_draw(callback);
  } catch (...) {
    export_failed(plugin, "on_draw");
  }
}

void set_draw_object_id(PluginHandle plugin, int32_t id) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_draw_object_id(id);
  } catch (...) {
    export_failed(plugin, "set_draw_object_id");
  }
}

void on_draw_object_click(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 84, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_draw_object_click(callback);
  } catch (...) {
    export_failed(plugin, "on_draw_object_click");
  }
}

int32_t get_draw_object_id(PluginHandle plugin) {
  try {
    if (!on_main_thread()) return 0;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_draw_object_id();
  } catch (...) {
    export_failed(plugin, "get_draw_object_id");
  }
  return 0;
}

void draw_point(PluginHandle plugin, const DrawPointInfo* info) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->draw_point(info);
  } catch (...) {
    export_failed(plugin, "draw_point");
  }
}

void draw_line(PluginHandle plugin, const DrawLineInfo* info) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->draw_line(info);
  } catch (...) {
    export_failed(plugin, "draw_line");
  }
}

void draw_sphere(PluginHandle plugin, const DrawSphereInfo* info) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->draw_sphere(info);
  } catch (...) {
    export_failed(plugin, "draw_sphere");
  }
}

void draw_pyramid(PluginHandle plugin, const DrawPyramidInfo* info) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->draw_pyramid(info);
  } catch (...) {
    export_failed(plugin, "draw_pyramid");
  }
}

void load_icon_image(PluginHandle plugin, const char16_t* path) {
  try {
    if (!on_main_thread()) {
      send(plugin, 85, uint64_t(reinterpret_cast<uintptr_t>(path)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->load_icon_image(path);
  } catch (...) {
    export_failed(plugin, "load_icon_image");
  }
}

void draw_icon(PluginHandle plugin, const DrawIconInfo* info) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->draw_icon(info);
  } catch (...) {
    export_failed(plugin, "draw_icon");
  }
}

void draw_label(PluginHandle plugin, const DrawLabelInfo* info) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->draw_label(info);
  } catch (...) {
    export_failed(plugin, "draw_label");
  }
}

void get_element_pos(PluginHandle plugin, ObjectPos* pos) {
  try {
    if (!on_main_thread()) {
      send(plugin, 86, uint64_t(reinterpret_cast<uintptr_t>(pos)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_element_pos(pos);
  } catch (...) {
    export_failed(plugin, "get_element_pos");
  }
}

const char16_t* get_language(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 87, 0, 0, 0);
      return reinterpret_cast<const char16_t*>(uintptr_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return nullptr;
    return object->get_language();
  } catch (...) {
    export_failed(plugin, "get_language");
  }
  return nullptr;
}

int32_t load_texts(PluginHandle plugin, const char16_t* path) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 88, uint64_t(reinterpret_cast<uintptr_t>(path)), 0, 0);
      return int32_t(result != 0 ? 1 : 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->load_texts(path);
  } catch (...) {
    export_failed(plugin, "load_texts");
  }
  return 0;
}

const char16_t* get_text(PluginHandle plugin, const char* key) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 89, uint64_t(reinterpret_cast<uintptr_t>(key)), 0, 0);
      return reinterpret_cast<const char16_t*>(uintptr_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return nullptr;
    return object->get_text(key);
  } catch (...) {
    export_failed(plugin, "get_text");
  }
  return nullptr;
}

const char16_t* get_entity_type_name(PluginHandle plugin, const char* key) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 90, uint64_t(reinterpret_cast<uintptr_t>(key)), 0, 0);
      return reinterpret_cast<const char16_t*>(uintptr_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return nullptr;
    return object->get_entity_type_name(key);
  } catch (...) {
    export_failed(plugin, "get_entity_type_name");
  }
  return nullptr;
}

int32_t create_tab_sheet(PluginHandle plugin, const char16_t* caption, bool closable) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 91, uint64_t(reinterpret_cast<uintptr_t>(caption)), uint64_t(closable ? 1 : 0), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_tab_sheet(caption, closable);
  } catch (...) {
    export_failed(plugin, "create_tab_sheet");
  }
  return 0;
}

void activate_tab_sheet(PluginHandle plugin, int32_t sheet) {
  try {
    if (!on_main_thread()) {
      send(plugin, 92, uint64_t(int64_t(sheet)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->activate_tab_sheet(sheet);
  } catch (...) {
    export_failed(plugin, "activate_tab_sheet");
  }
}

void close_tab_sheet(PluginHandle plugin, int32_t sheet) {
  try {
    if (!on_main_thread()) {
      send(plugin, 93, uint64_t(int64_t(sheet)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->close_tab_sheet(sheet);
  } catch (...) {
    export_failed(plugin, "close_tab_sheet");
  }
}

void show_tab_sheet(PluginHandle plugin, int32_t sheet, bool shown) {
  try {
    if (!on_main_thread()) {
      send(plugin, 94, uint64_t(int64_t(sheet)), uint64_t(shown ? 1 : 0), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->show_tab_sheet(sheet, shown);
  } catch (...) {
    export_failed(plugin, "show_tab_sheet");
  }
}

bool is_active_tab_sheet(PluginHandle plugin, int32_t sheet) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 95, uint64_t(int64_t(sheet)), 0, 0);
      return (result != 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->is_active_tab_sheet(sheet);
  } catch (...) {
    export_failed(plugin, "is_active_tab_sheet");
  }
  return false;
}

int32_t create_tab(PluginHandle plugin, const char16_t* caption) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 96, uint64_t(reinterpret_cast<uintptr_t>(caption)), 0, 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_tab(caption);
  } catch (...) {
    export_failed(plugin, "create_tab");
  }
  return 0;
}

int32_t create_group(PluginHandle plugin, int32_t tab, const char16_t* caption) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 97, uint64_t(int64_t(tab)), uint64_t(reinterpret_cast<uintptr_t>(caption)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_group(tab, caption);
  } catch (...) {
    export_failed(plugin, "create_group");
  }
  return 0;
}

void show_group(PluginHandle plugin, int32_t group, bool visible) {
  try {
    if (!on_main_thread()) {
      send(plugin, 98, uint64_t(int64_t(group)), uint64_t(visible ? 1 : 0), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->show_group(group, visible);
  } catch (...) {
    export_failed(plugin, "show_group");
  }
}

int32_t create_button(PluginHandle plugin, int32_t group, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 99, uint64_t(int64_t(group)), uint64_t(reinterpret_cast<uintptr_t>(callback)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_button(group, callback);
  } catch (...) {
    export_failed(plugin, "create_button");
  }
  return 0;
}

int32_t create_small_button(PluginHandle plugin, int32_t group, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 100, uint64_t(int64_t(group)), uint64_t(reinterpret_cast<uintptr_t>(callback)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_small_button(group, callback);
  } catch (...) {
    export_failed(plugin, "create_small_button");
  }
  return 0;
}

int32_t create_checkbox(PluginHandle plugin, int32_t group, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 101, uint64_t(int64_t(group)), uint64_t(reinterpret_cast<uintptr_t>(callback)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_checkbox(group, callback);
  } catch (...) {
    export_failed(plugin, "create_checkbox");
  }
  return 0;
}

int32_t create_radio_button(PluginHandle plugin, int32_t group, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 102, uint64_t(int64_t(group)), uint64_t(reinterpret_cast<uintptr_t>(callback)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_radio_button(group, callback);
  } catch (...) {
    export_failed(plugin, "create_radio_button");
  }
  return 0;
}

int32_t create_dropdown_button(PluginHandle plugin, int32_t group, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 103, uint64_t(int64_t(group)), uint64_t(reinterpret_cast<uintptr_t>(callback)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_dropdown_button(group, callback);
  } catch (...) {
    export_failed(plugin, "create_dropdown_button");
  }
  return 0;
}

int32_t create_sub_button(PluginHandle plugin, int32_t group, bool small) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 104, uint64_t(int64_t(group)), uint64_t(small ? 1 : 0), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_sub_button(group, small);
  } catch (...) {
    export_failed(plugin, "create_sub_button");
  }
  return 0;
}

int32_t create_sub_button2(PluginHandle plugin, int32_t group, bool small, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 105, uint64_t(int64_t(group)), uint64_t(small ? 1 : 0), uint64_t(reinterpret_cast<uintptr_t>(callback)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_sub_button2(group, small, callback);
  } catch (...) {
    export_failed(plugin, "create_sub_button2");
  }
  return 0;
}

void add_button(PluginHandle plugin, int32_t parent, int32_t child) {
  try {
    if (!on_main_thread()) {
      send(plugin, 106, uint64_t(int64_t(parent)), uint64_t(int64_t(child)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->add_button(parent, child);
  } catch (...) {
    export_failed(plugin, "add_button");
  }
}

void add_separator(PluginHandle plugin, int32_t parent, const char16_t* caption) {
  try {
    if (!on_main_thread()) {
      send(plugin, 107, uint64_t(int64_t(parent)), uint64_t(reinterpret_cast<uintptr_t>(caption)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->add_separator(parent, caption);
  } catch (...) {
    export_failed(plugin, "add_separator");
  }
}

void set_button_text(PluginHandle plugin, int32_t item, const char16_t* caption, const char16_t* hint) {
  try {
    if (!on_main_thread()) {
      send(plugin, 108, uint64_t(int64_t(item)), uint64_t(reinterpret_cast<uintptr_t>(caption)), uint64_t(reinterpret_cast<uintptr_t>(hint)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_button_text(item, caption, hint);
  } catch (...) {
    export_failed(plugin, "set_button_text");
  }
}

void set_button_image(PluginHandle plugin, int32_t item, const char16_t* path) {
  try {
    if (!on_main_thread()) {
      send(plugin, 109, uint64_t(int64_t(item)), uint64_t(reinterpret_cast<uintptr_t>(path)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_button_image(item, path);
  } catch (...) {
    export_failed(plugin, "set_button_image");
  }
}

void set_button_small_image(PluginHandle plugin, int32_t item, const char16_t* path) {
  try {
    if (!on_main_thread()) {
      send(plugin, 110, uint64_t(int64_t(item)), uint64_t(reinterpret_cast<uintptr_t>(path)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_button_small_image(item, path);
  } catch (...) {
    export_failed(plugin, "set_button_small_image");
  }
}

void set_button_state(PluginHandle plugin, int32_t item, bool enabled, bool on) {
  try {
    if (!on_main_thread()) {
      send(plugin, 111, uint64_t(int64_t(item)), uint64_t(enabled ? 1 : 0), uint64_t(on ? 1 : 0));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_button_state(item, enabled, on);
  } catch (...) {
    export_failed(plugin, "set_button_state");
  }
}

void set_button_down(PluginHandle plugin, int32_t item, bool on) {
  try {
    if (!on_main_thread()) {
      send(plugin, 112, uint64_t(int64_t(item)), uint64_t(on ? 1 : 0), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_button_down(item, on);
  } catch (...) {
    export_failed(plugin, "set_button_down");
  }
}

void set_button_guid(PluginHandle plugin, int32_t item, const char* guid) {
  try {
    if (!on_main_thread()) {
      send(plugin, 113, uint64_t(int64_t(item)), uint64_t(reinterpret_cast<uintptr_t>(guid)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_button_guid(item, guid);
  } catch (...) {
    export_failed(plugin, "set_button_guid");
  }
}

void enable_button(PluginHandle plugin, int32_t item, bool enabled) {
  try {
    if (!on_main_thread()) {
      send(plugin, 114, uint64_t(int64_t(item)), uint64_t(enabled ? 1 : 0), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->enable_button(item, enabled);
  } catch (...) {
    export_failed(plugin, "enable_button");
  }
}

void show_button(PluginHandle plugin, int32_t item, bool visible) {
  try {
    if (!on_main_thread()) {
      send(plugin, 115, uint64_t(int64_t(item)), uint64_t(visible ? 1 : 0), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->show_button(item, visible);
  } catch (...) {
    export_failed(plugin, "show_button");
  }
}

int32_t clicked_button(PluginHandle plugin) {
  try {
    if (!on_main_thread()) return 0;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->clicked_button();
  } catch (...) {
    export_failed(plugin, "clicked_button");
  }
  return 0;
}

void begin_control_group(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      send(plugin, 116, 0, 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->begin_control_group();
  } catch (...) {
    export_failed(plugin, "begin_control_group");
  }
}

void on_context_menu(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 117, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_context_menu(callback);
  } catch (...) {
    export_failed(plugin, "on_context_menu");
  }
}

void add_context_button(PluginHandle plugin, int32_t item) {
  try {
    if (!on_main_thread()) return;
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->add_context_button(item);
  } catch (...) {
    export_failed(plugin, "add_context_button");
  }
}

int32_t create_gallery_button(PluginHandle plugin, int32_t group, bool small, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 118, uint64_t(int64_t(group)), uint64_t(small ? 1 : 0), uint64_t(reinterpret_cast<uintptr_t>(callback)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_gallery_button(group, small, callback);
  } catch (...) {
    export_failed(plugin, "create_gallery_button");
  }
  return 0;
}

void set_gallery_style(PluginHandle plugin, int32_t gallery, int32_t columns, int32_t unused) {
  try {
    if (!on_main_thread()) {
      send(plugin, 119, uint64_t(int64_t(gallery)), uint64_t(int64_t(columns)), uint64_t(int64_t(unused)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_gallery_style(gallery, columns, unused);
  } catch (...) {
    export_failed(plugin, "set_gallery_style");
  }
}

int32_t create_gallery_category(PluginHandle plugin, int32_t gallery) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 120, uint64_t(int64_t(gallery)), 0, 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_gallery_category(gallery);
  } catch (...) {
    export_failed(plugin, "create_gallery_category");
  }
  return 0;
}

void set_gallery_category_text(PluginHandle plugin, int32_t category, const char16_t* caption) {
  try {
    if (!on_main_thread()) {
      send(plugin, 121, uint64_t(int64_t(category)), uint64_t(reinterpret_cast<uintptr_t>(caption)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_gallery_category_text(category, caption);
  } catch (...) {
    export_failed(plugin, "set_gallery_category_text");
  }
}

void set_gallery_category_style(PluginHandle plugin, int32_t category, int32_t text_kind, int32_t image_position) {
  try {
    if (!on_main_thread()) {
      send(plugin, 122, uint64_t(int64_t(category)), uint64_t(int64_t(text_kind)), uint64_t(int64_t(image_position)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_gallery_category_style(category, text_kind, image_position);
  } catch (...) {
    export_failed(plugin, "set_gallery_category_style");
  }
}

void delete_gallery_category(PluginHandle plugin, int32_t category) {
  try {
    if (!on_main_thread()) {
      send(plugin, 123, uint64_t(int64_t(category)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->delete_gallery_category(category);
  } catch (...) {
    export_failed(plugin, "delete_gallery_category");
  }
}

int32_t create_gallery_item(PluginHandle plugin, int32_t category, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 124, uint64_t(int64_t(category)), uint64_t(reinterpret_cast<uintptr_t>(callback)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->create_gallery_item(category, callback);
  } catch (...) {
    export_failed(plugin, "create_gallery_item");
  }
  return 0;
}

void set_gallery_item_text(PluginHandle plugin, int32_t item, const char16_t* caption, const char16_t* description) {
  try {
    if (!on_main_thread()) {
      send(plugin, 125, uint64_t(int64_t(item)), uint64_t(reinterpret_cast<uintptr_t>(caption)), uint64_t(reinterpret_cast<uintptr_t>(description)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_gallery_item_text(item, caption, description);
  } catch (...) {
    export_failed(plugin, "set_gallery_item_text");
  }
}

void set_gallery_item_image(PluginHandle plugin, int32_t item, const char16_t* path) {
  try {
    if (!on_main_thread()) {
      send(plugin, 126, uint64_t(int64_t(item)), uint64_t(reinterpret_cast<uintptr_t>(path)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_gallery_item_image(item, path);
  } catch (...) {
    export_failed(plugin, "set_gallery_item_image");
  }
}

void delete_gallery_item(PluginHandle plugin, int32_t item) {
  try {
    if (!on_main_thread()) {
      send(plugin, 127, uint64_t(int64_t(item)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->delete_gallery_item(item);
  } catch (...) {
    export_failed(plugin, "delete_gallery_item");
  }
}

void clear_gallery(PluginHandle plugin, int32_t gallery) {
  try {
    if (!on_main_thread()) {
      send(plugin, 128, uint64_t(int64_t(gallery)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->clear_gallery(gallery);
  } catch (...) {
    export_failed(plugin, "clear_gallery");
  }
}

void on_gallery_item_context_menu(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 129, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_gallery_item_context_menu(callback);
  } catch (...) {
    export_failed(plugin, "on_gallery_item_context_menu");
  }
}

bool is_center_view(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 130, 0, 0, 0);
      return (result != 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->is_center_view();
  } catch (...) {
    export_failed(plugin, "is_center_view");
  }
  return false;
}

int32_t get_active_tab(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 131, 0, 0, 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_active_tab();
  } catch (...) {
    export_failed(plugin, "get_active_tab");
  }
  return 0;
}

void on_tab_change(PluginHandle plugin, PluginCallback callback) {
  try {
    if (!on_main_thread()) {
      send(plugin, 132, uint64_t(reinterpret_cast<uintptr_t>(callback)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->on_tab_change(callback);
  } catch (...) {
    export_failed(plugin, "on_tab_change");
  }
}

uint32_t get_gui_color(PluginHandle plugin, int32_t index) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 133, uint64_t(int64_t(index)), 0, 0);
      return uint32_t(result);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_gui_color(index);
  } catch (...) {
    export_failed(plugin, "get_gui_color");
  }
  return 0;
}

int32_t get_gui_theme(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 134, 0, 0, 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_gui_theme();
  } catch (...) {
    export_failed(plugin, "get_gui_theme");
  }
  return 0;
}

void get_view_rect(PluginHandle plugin, ViewRect* out) {
  try {
    if (!on_main_thread()) {
      send(plugin, 135, uint64_t(reinterpret_cast<uintptr_t>(out)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->get_view_rect(out);
  } catch (...) {
    export_failed(plugin, "get_view_rect");
  }
}

void show_ifc_structure_grid(PluginHandle plugin, bool with_properties) {
  try {
    if (!on_main_thread()) {
      send(plugin, 136, uint64_t(with_properties ? 1 : 0), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->show_ifc_structure_grid(with_properties);
  } catch (...) {
    export_failed(plugin, "show_ifc_structure_grid");
  }
}

bool is_touch_mode(PluginHandle plugin) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 137, 0, 0, 0);
      return (result != 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->is_touch_mode();
  } catch (...) {
    export_failed(plugin, "is_touch_mode");
  }
  return false;
}

int32_t get_view_state(PluginHandle plugin, int32_t unused, void* buffer, uint32_t size) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 138, uint64_t(int64_t(unused)), uint64_t(reinterpret_cast<uintptr_t>(buffer)), uint64_t(uint32_t(size)));
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_view_state(unused, buffer, size);
  } catch (...) {
    export_failed(plugin, "get_view_state");
  }
  return 0;
}

void set_view_state(PluginHandle plugin, int32_t unused, const void* blob, uint32_t size) {
  try {
    if (!on_main_thread()) {
      send(plugin, 139, uint64_t(int64_t(unused)), uint64_t(reinterpret_cast<uintptr_t>(blob)), uint64_t(uint32_t(size)));
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_view_state(unused, blob, size);
  } catch (...) {
    export_failed(plugin, "set_view_state");
  }
}

bool render_screenshot(PluginHandle plugin, uint32_t width, uint32_t height, uint8_t* pixels) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 140, uint64_t(uint32_t(width)), uint64_t(uint32_t(height)), uint64_t(reinterpret_cast<uintptr_t>(pixels)));
      return (result != 0);
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return false;
    return object->render_screenshot(width, height, pixels);
  } catch (...) {
    export_failed(plugin, "render_screenshot");
  }
  return false;
}

void set_screenshot_style(PluginHandle plugin, int32_t style) {
  try {
    if (!on_main_thread()) {
      send(plugin, 141, uint64_t(int64_t(style)), 0, 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_screenshot_style(style);
  } catch (...) {
    export_failed(plugin, "set_screenshot_style");
  }
}

void set_rendering_window(PluginHandle plugin, uint64_t window) {
  (void)window;
  (void)plugin;
}

void rendering_window_set_size(PluginHandle plugin, uint32_t width, uint32_t height) {
  (void)width;
  (void)height;
  (void)plugin;
}

void close_application(PluginHandle plugin) {
  (void)plugin;
}

void* debug_test(PluginHandle plugin, int32_t code) {
  return on_calling_thread_debug_test(plugin, code);
}

int32_t get_cutting_planes(PluginHandle plugin, CuttingPlaneInfo* out, uint32_t max) {
  try {
    if (!on_main_thread()) {
      const uint64_t result = send(plugin, 145, uint64_t(reinterpret_cast<uintptr_t>(out)), uint64_t(uint32_t(max)), 0);
      return int32_t(uint32_t(result));
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return 0;
    return object->get_cutting_planes(out, max);
  } catch (...) {
    export_failed(plugin, "get_cutting_planes");
  }
  return 0;
}

void set_cutting_planes(PluginHandle plugin, const CuttingPlaneInfo* planes, uint32_t count) {
  try {
    if (!on_main_thread()) {
      send(plugin, 146, uint64_t(reinterpret_cast<uintptr_t>(planes)), uint64_t(uint32_t(count)), 0);
      return;
    }
    plugin::Plugin* object = resolve(plugin);
    if (object == nullptr) return;
    object->set_cutting_planes(planes, count);
  } catch (...) {
    export_failed(plugin, "set_cutting_planes");
  }
}

}  // namespace plugin::api

namespace plugin::exports {

using namespace plugin::api;

// Runs a sent call on the main thread through the export itself, which then takes its
// direct path: a null or stale handle still gives the zero answer.
void dispatch(PluginCallRecord& record) {
  const auto handle = reinterpret_cast<PluginHandle>(uintptr_t(record.handle));
  switch (record.call_index) {
    case 0:
      record.result = uint64_t(get_selected_id(handle));
      break;
    case 1:
      record.result = uint64_t(get_all_objects_id(handle));
      break;
    case 2:
      set_color(handle, record.param1, uint32_t(record.param2), (record.param3 != 0));
      break;
    case 3:
      set_color_object(handle, record.param1, uint32_t(record.param2), (record.param3 != 0));
      break;
    case 4:
      set_default_color(handle, record.param1);
      break;
    case 5:
      use_selection_color(handle, (record.param1 != 0));
      break;
    case 6:
      set_visible(handle, record.param1, int32_t(uint32_t(record.param2)));
      break;
    case 7:
      set_visible_object(handle, record.param1, int32_t(uint32_t(record.param2)));
      break;
    case 8:
      set_visible_many(handle, reinterpret_cast<const ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2), int32_t(uint32_t(record.param3)));
      break;
    case 9:
      set_visible_many_objects(handle, reinterpret_cast<const ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2), int32_t(uint32_t(record.param3)));
      break;
    case 10:
      set_object_color(handle, record.param1, uint32_t(record.param2), (record.param3 != 0));
      break;
    case 11:
      set_object_color_rgb(handle, record.param1, uint32_t(record.param2), (record.param3 != 0));
      break;
    case 12:
      set_object_default_color(handle, record.param1, (record.param2 != 0));
      break;
    case 13:
      record.result = uint64_t(int64_t(get_object_color(handle, record.param1, reinterpret_cast<uint8_t*>(uintptr_t(record.param2)))));
      break;
    case 14:
      set_object_visible(handle, record.param1, int32_t(uint32_t(record.param2)), (record.param3 != 0));
      break;
    case 15:
      set_object_active(handle, record.param1, (record.param2 != 0), (record.param3 != 0));
      break;
    case 16:
      select(handle, record.param1, (record.param2 != 0));
      break;
    case 17:
      unselect_openings(handle, record.param1);
      break;
    case 18:
      select_many(handle, reinterpret_cast<const ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2), int32_t(uint32_t(record.param3)));
      break;
    case 19:
      apply_select_rules(handle);
      break;
    case 20:
      zoom_to(handle, record.param1);
      break;
    case 21:
      zoom_to_box(handle, reinterpret_cast<const ObjectPos*>(uintptr_t(record.param1)), reinterpret_cast<const ObjectPos*>(uintptr_t(record.param2)));
      break;
    case 22:
      get_camera_pos(handle, reinterpret_cast<CameraPos*>(uintptr_t(record.param1)));
      break;
    case 23:
      set_camera_pos(handle, reinterpret_cast<const CameraPos*>(uintptr_t(record.param1)));
      break;
    case 24:
      get_direction_camera(handle, reinterpret_cast<CameraDirection*>(uintptr_t(record.param1)));
      break;
    case 25:
      set_direction_camera(handle, reinterpret_cast<const CameraDirection*>(uintptr_t(record.param1)));
      break;
    case 26:
      invalidate(handle);
      break;
    case 27:
      record.result = std::bit_cast<uint64_t>(double(get_draw_time(handle)));
      break;
    case 28:
      record.result = uint64_t(int64_t(get_all_objects(handle, reinterpret_cast<ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 29:
      record.result = uint64_t(int64_t(get_selected(handle, reinterpret_cast<ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 30:
      record.result = uint64_t(int64_t(get_visible(handle, reinterpret_cast<ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 31:
      record.result = uint64_t(int64_t(get_active(handle, reinterpret_cast<ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 32:
      get_object_state(handle, reinterpret_cast<const ObjectId*>(uintptr_t(record.param1)), reinterpret_cast<ObjectState*>(uintptr_t(record.param2)), uint32_t(record.param3));
      break;
    case 33:
      record.result = uint64_t(is_visible(handle, record.param1) ? 1 : 0);
      break;
    case 34:
      record.result = uint64_t(is_transparent(handle, record.param1) ? 1 : 0);
      break;
    case 35:
      record.result = uint64_t(is_selected(handle, record.param1) ? 1 : 0);
      break;
    case 36:
      record.result = uint64_t(is_active(handle, record.param1) ? 1 : 0);
      break;
    case 37:
      record.result = uint64_t(has_representation(handle, record.param1) ? 1 : 0);
      break;
    case 38:
      record.result = uint64_t(get_bounds(handle, record.param1, reinterpret_cast<double*>(uintptr_t(record.param2))) ? 1 : 0);
      break;
    case 39:
      record.result = uint64_t(int64_t(get_childs(handle, record.param1, reinterpret_cast<ObjectId*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 40:
      get_object_info(handle, reinterpret_cast<const ObjectId*>(uintptr_t(record.param1)), reinterpret_cast<ObjectInfo*>(uintptr_t(record.param2)), uint32_t(record.param3));
      break;
    case 41:
      set_user_data(handle, record.param1, reinterpret_cast<const char16_t*>(uintptr_t(record.param2)), (record.param3 != 0));
      break;
    case 42:
      record.result = uint64_t(reinterpret_cast<uintptr_t>(get_user_data(handle, record.param1)));
      break;
    case 43:
      record.result = uint64_t(get_project(handle, record.param1));
      break;
    case 44:
      record.result = uint64_t(get_building(handle, record.param1));
      break;
    case 45:
      record.result = uint64_t(get_storey(handle, record.param1));
      break;
    case 46:
      record.result = uint64_t(get_parent(handle, record.param1));
      break;
    case 47:
      get_object_info2(handle, reinterpret_cast<const ObjectId*>(uintptr_t(record.param1)), reinterpret_cast<ObjectInfo2*>(uintptr_t(record.param2)), uint32_t(record.param3));
      break;
    case 48:
      record.result = uint64_t(int64_t(get_object_materials(handle, record.param1, reinterpret_cast<ObjectRef*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 49:
      record.result = uint64_t(int64_t(get_layers(handle, reinterpret_cast<ObjectRef*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 50:
      record.result = uint64_t(int64_t(get_layer_objects(handle, record.param1, reinterpret_cast<ObjectId*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 51:
      record.result = uint64_t(int64_t(get_zones(handle, reinterpret_cast<ObjectRef*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 52:
      record.result = uint64_t(int64_t(get_zone_objects(handle, record.param1, reinterpret_cast<ObjectId*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 53:
      record.result = uint64_t(int64_t(get_property_sets(handle, record.param1, reinterpret_cast<PropertySetInfo*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 54:
      record.result = uint64_t(int64_t(get_properties(handle, reinterpret_cast<const PropertyQuery*>(uintptr_t(record.param1)), reinterpret_cast<PropertyInfo*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 55:
      record.result = uint64_t(int64_t(get_properties2(handle, reinterpret_cast<const PropertyQuery*>(uintptr_t(record.param1)), reinterpret_cast<PropertyInfo2*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 56:
      record.result = uint64_t(int64_t(filter_properties(handle, reinterpret_cast<const PropertyFilter*>(uintptr_t(record.param1)), reinterpret_cast<PropertyInfo*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 57:
      select_property(handle, int32_t(uint32_t(record.param1)), int32_t(uint32_t(record.param2)), (record.param3 != 0));
      break;
    case 58:
      record.result = std::bit_cast<uint64_t>(double(get_unit_factor(handle)));
      break;
    case 59:
      record.result = uint64_t(first_geometry(handle, record.param1) ? 1 : 0);
      break;
    case 60:
      record.result = uint64_t(int64_t(get_geometry(handle, reinterpret_cast<GeometryTriangle*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 61:
      record.result = uint64_t(next_geometry(handle) ? 1 : 0);
      break;
    case 62:
      on_measure_change(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 63:
      on_tab_sheet_placement(handle, reinterpret_cast<TabSheetPlacementCallback>(uintptr_t(record.param1)));
      break;
    case 64:
      on_tab_sheet_change(handle, reinterpret_cast<TabSheetChangeCallback>(uintptr_t(record.param1)));
      break;
    case 65:
      get_measure(handle, reinterpret_cast<MeasureInfo*>(uintptr_t(record.param1)));
      break;
    case 66:
      record.result = uint64_t(int64_t(get_measure_objects(handle, reinterpret_cast<ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 67:
      record.result = uint64_t(int64_t(get_measure_elements(handle, reinterpret_cast<double*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 68:
      clear_measure(handle);
      break;
    case 69:
      set_measure_type(handle, int32_t(uint32_t(record.param1)), int32_t(uint32_t(record.param2)));
      break;
    case 70:
      record.result = uint64_t(int64_t(get_measure_state(handle, reinterpret_cast<void*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 71:
      set_measure_state(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const void*>(uintptr_t(record.param2)), uint32_t(record.param3));
      break;
    case 72:
      record.result = std::bit_cast<uint64_t>(double(get_volume(handle, record.param1)));
      break;
    case 73:
      record.result = std::bit_cast<uint64_t>(double(get_total_area(handle, record.param1)));
      break;
    case 74:
      record.result = uint64_t(reinterpret_cast<uintptr_t>(get_loaded_ifc_path(handle)));
      break;
    case 75:
      record.result = uint64_t(load_ifc(handle, reinterpret_cast<const char16_t*>(uintptr_t(record.param1))) ? 1 : 0);
      break;
    case 76:
      record.result = uint64_t(calculate_object_id(handle, reinterpret_cast<const char*>(uintptr_t(record.param1))));
      break;
    case 77:
      on_model_load(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 78:
      record.result = uint64_t(save_file(handle) ? 1 : 0);
      break;
    case 79:
      on_save_qpf(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 80:
      on_selection_change(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 81:
      on_hover(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 82:
      set_hover_objects(handle, reinterpret_cast<const ObjectId*>(uintptr_t(record.param1)), uint32_t(record.param2));
      break;
    case 83:
      on_draw(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 84:
      on_draw_object_click(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 85:
      load_icon_image(handle, reinterpret_cast<const char16_t*>(uintptr_t(record.param1)));
      break;
    case 86:
      get_element_pos(handle, reinterpret_cast<ObjectPos*>(uintptr_t(record.param1)));
      break;
    case 87:
      record.result = uint64_t(reinterpret_cast<uintptr_t>(get_language(handle)));
      break;
    case 88:
      record.result = uint64_t(load_texts(handle, reinterpret_cast<const char16_t*>(uintptr_t(record.param1))) ? 1 : 0);
      break;
    case 89:
      record.result = uint64_t(reinterpret_cast<uintptr_t>(get_text(handle, reinterpret_cast<const char*>(uintptr_t(record.param1)))));
      break;
    case 90:
      record.result = uint64_t(reinterpret_cast<uintptr_t>(get_entity_type_name(handle, reinterpret_cast<const char*>(uintptr_t(record.param1)))));
      break;
    case 91:
      record.result = uint64_t(int64_t(create_tab_sheet(handle, reinterpret_cast<const char16_t*>(uintptr_t(record.param1)), (record.param2 != 0))));
      break;
    case 92:
      activate_tab_sheet(handle, int32_t(uint32_t(record.param1)));
      break;
    case 93:
      close_tab_sheet(handle, int32_t(uint32_t(record.param1)));
      break;
    case 94:
      show_tab_sheet(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0));
      break;
    case 95:
      record.result = uint64_t(is_active_tab_sheet(handle, int32_t(uint32_t(record.param1))) ? 1 : 0);
      break;
    case 96:
      record.result = uint64_t(int64_t(create_tab(handle, reinterpret_cast<const char16_t*>(uintptr_t(record.param1)))));
      break;
    case 97:
      record.result = uint64_t(int64_t(create_group(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)))));
      break;
    case 98:
      show_group(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0));
      break;
    case 99:
      record.result = uint64_t(int64_t(create_button(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<PluginCallback>(uintptr_t(record.param2)))));
      break;
    case 100:
      record.result = uint64_t(int64_t(create_small_button(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<PluginCallback>(uintptr_t(record.param2)))));
      break;
    case 101:
      record.result = uint64_t(int64_t(create_checkbox(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<PluginCallback>(uintptr_t(record.param2)))));
      break;
    case 102:
      record.result = uint64_t(int64_t(create_radio_button(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<PluginCallback>(uintptr_t(record.param2)))));
      break;
    case 103:
      record.result = uint64_t(int64_t(create_dropdown_button(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<PluginCallback>(uintptr_t(record.param2)))));
      break;
    case 104:
      record.result = uint64_t(int64_t(create_sub_button(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0))));
      break;
    case 105:
      record.result = uint64_t(int64_t(create_sub_button2(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0), reinterpret_cast<PluginCallback>(uintptr_t(record.param3)))));
      break;
    case 106:
      add_button(handle, int32_t(uint32_t(record.param1)), int32_t(uint32_t(record.param2)));
      break;
    case 107:
      add_separator(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)));
      break;
    case 108:
      set_button_text(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)), reinterpret_cast<const char16_t*>(uintptr_t(record.param3)));
      break;
    case 109:
      set_button_image(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)));
      break;
    case 110:
      set_button_small_image(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)));
      break;
    case 111:
      set_button_state(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0), (record.param3 != 0));
      break;
    case 112:
      set_button_down(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0));
      break;
    case 113:
      set_button_guid(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char*>(uintptr_t(record.param2)));
      break;
    case 114:
      enable_button(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0));
      break;
    case 115:
      show_button(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0));
      break;
    case 116:
      begin_control_group(handle);
      break;
    case 117:
      on_context_menu(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 118:
      record.result = uint64_t(int64_t(create_gallery_button(handle, int32_t(uint32_t(record.param1)), (record.param2 != 0), reinterpret_cast<PluginCallback>(uintptr_t(record.param3)))));
      break;
    case 119:
      set_gallery_style(handle, int32_t(uint32_t(record.param1)), int32_t(uint32_t(record.param2)), int32_t(uint32_t(record.param3)));
      break;
    case 120:
      record.result = uint64_t(int64_t(create_gallery_category(handle, int32_t(uint32_t(record.param1)))));
      break;
    case 121:
      set_gallery_category_text(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)));
      break;
    case 122:
      set_gallery_category_style(handle, int32_t(uint32_t(record.param1)), int32_t(uint32_t(record.param2)), int32_t(uint32_t(record.param3)));
      break;
    case 123:
      delete_gallery_category(handle, int32_t(uint32_t(record.param1)));
      break;
    case 124:
      record.result = uint64_t(int64_t(create_gallery_item(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<PluginCallback>(uintptr_t(record.param2)))));
      break;
    case 125:
      set_gallery_item_text(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)), reinterpret_cast<const char16_t*>(uintptr_t(record.param3)));
      break;
    case 126:
      set_gallery_item_image(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const char16_t*>(uintptr_t(record.param2)));
      break;
    case 127:
      delete_gallery_item(handle, int32_t(uint32_t(record.param1)));
      break;
    case 128:
      clear_gallery(handle, int32_t(uint32_t(record.param1)));
      break;
    case 129:
      on_gallery_item_context_menu(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 130:
      record.result = uint64_t(is_center_view(handle) ? 1 : 0);
      break;
    case 131:
      record.result = uint64_t(int64_t(get_active_tab(handle)));
      break;
    case 132:
      on_tab_change(handle, reinterpret_cast<PluginCallback>(uintptr_t(record.param1)));
      break;
    case 133:
      record.result = uint64_t(uint32_t(get_gui_color(handle, int32_t(uint32_t(record.param1)))));
      break;
    case 134:
      record.result = uint64_t(int64_t(get_gui_theme(handle)));
      break;
    case 135:
      get_view_rect(handle, reinterpret_cast<ViewRect*>(uintptr_t(record.param1)));
      break;
    case 136:
      show_ifc_structure_grid(handle, (record.param1 != 0));
      break;
    case 137:
      record.result = uint64_t(is_touch_mode(handle) ? 1 : 0);
      break;
    case 138:
      record.result = uint64_t(int64_t(get_view_state(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<void*>(uintptr_t(record.param2)), uint32_t(record.param3))));
      break;
    case 139:
      set_view_state(handle, int32_t(uint32_t(record.param1)), reinterpret_cast<const void*>(uintptr_t(record.param2)), uint32_t(record.param3));
      break;
    case 140:
      record.result = uint64_t(render_screenshot(handle, uint32_t(record.param1), uint32_t(record.param2), reinterpret_cast<uint8_t*>(uintptr_t(record.param3))) ? 1 : 0);
      break;
    case 141:
      set_screenshot_style(handle, int32_t(uint32_t(record.param1)));
      break;
    case 142:
      set_rendering_window(handle, record.param1);
      break;
    case 143:
      rendering_window_set_size(handle, uint32_t(record.param1), uint32_t(record.param2));
      break;
    case 144:
      close_application(handle);
      break;
    case 145:
      record.result = uint64_t(int64_t(get_cutting_planes(handle, reinterpret_cast<CuttingPlaneInfo*>(uintptr_t(record.param1)), uint32_t(record.param2))));
      break;
    case 146:
      set_cutting_planes(handle, reinterpret_cast<const CuttingPlaneInfo*>(uintptr_t(record.param1)), uint32_t(record.param2));
      break;
    default:
      break;
  }
}

const uint32_t last_call_index = 146;

}  // namespace plugin::exports
