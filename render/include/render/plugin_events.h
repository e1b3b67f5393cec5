#pragma once
// What a 3D view tells the plug-in container: its draw passes (pass word 0, 1, 2 while drawing,
// 3 while picking; an in-projection flag around a projection's passes), clicks on plug-in
// objects, the hovered product and the first complete frame after a load. Plug-in object ids
// start at base + plug-in index x 10000. The plug-in host implements it; tests and headless tools
// use NullPluginEvents. Main thread only.
#include <cstdint>

#include "render/camera_direction.h"
#include "math/vector3.h"

class Ifc_Product;

class PluginEvents {
 public:
  enum Pass : int32_t { pass_first = 0, pass_second = 1, pass_third = 2, pass_pick = 3 };
  static constexpr uint32_t ids_per_plugin = 10000;

  virtual ~PluginEvents() = default;

  virtual void set_pass(int32_t pass) = 0;
  virtual void set_in_projection(bool in_projection) = 0;
  virtual void fire_draw(uint32_t id_base) = 0;
  // `id` already has the product count taken off: plug-in id / 10000, object id % 10000.
  virtual void fire_draw_object_click(uint32_t id) = 0;
  virtual void fire_hover(Ifc_Product* product, const Vector3d& point) = 0;
  virtual void on_model_loaded() = 0;
};

class NullPluginEvents : public PluginEvents {
 public:
  void set_pass(int32_t) override {}
  void set_in_projection(bool) override {}
  void fire_draw(uint32_t) override {}
  void fire_draw_object_click(uint32_t) override {}
  void fire_hover(Ifc_Product*, const Vector3d&) override {}
  void on_model_loaded() override {}

  static NullPluginEvents& instance() {
    static NullPluginEvents events;
    return events;
  }
};
