#pragma once
// What a 3D view asks of the window that shows it: the continuation of an unfinished frame, the
// status panels, the ribbon buttons it shows or refreshes, the measurement result computed from
// its lists, the settings it writes and the message about the driver. The application implements
// it; tests and headless tools use NullRendererHost. Main thread only.
#include <cstdint>
#include <string_view>

#include "math/vector3.h"
#include "render/measurement_result.h"

class Lay_Tree;

class RendererHost {
 public:
  enum class StatusPanel : int32_t { selection_size = 1, frame_time = 2 };

  virtual ~RendererHost() = default;

  // The frame is incomplete: asks for a later invalidate(false) through the event queue.
  virtual void request_frame_continuation() = 0;
  virtual void set_status_text(StatusPanel panel, std::u16string_view text) = 0;
  virtual void show_active_selection_button(bool shown) = 0;
  // Recomputes and shows the measurement result from the renderer's lists.
  virtual void compute_measurement_result() = 0;
  virtual MeasurementResult measurement_result() const = 0;
  virtual void update_regenerate_button() = 0;
  virtual void update_ribbon() = 0;
  // Written by a selection click on a product.
  virtual void set_offset_point(const Vector3d& point) = 0;
  // Loaded model files; more than one makes storey spreading use the merged storeys.
  virtual int model_file_count() const = 0;
  // The layer tree the merged storeys come from; null when there is none.
  virtual Lay_Tree* layer_tree() const = 0;
  // A navigation or display setting the view changed (key as in the settings file).
  virtual void store_setting(std::string_view key, double value) = 0;
  // The message about the graphics driver, once per process, with the program's name as caption
  // and the error icon when `error`, else the warning icon. Called after the paint has returned.
  virtual void show_driver_message(std::u16string_view text, bool error) = 0;
};

// The window-less host: frames continue only when the caller invalidates again.
class NullRendererHost : public RendererHost {
 public:
  void request_frame_continuation() override {}
  void set_status_text(StatusPanel, std::u16string_view) override {}
  void show_active_selection_button(bool) override {}
  void compute_measurement_result() override {}
  MeasurementResult measurement_result() const override { return {}; }
  void update_regenerate_button() override {}
  void update_ribbon() override {}
  void set_offset_point(const Vector3d&) override {}
  int model_file_count() const override { return 1; }
  Lay_Tree* layer_tree() const override { return nullptr; }
  void store_setting(std::string_view, double) override {}
  void show_driver_message(std::u16string_view, bool) override {}

  // The process's host when none is given.
  static NullRendererHost& instance() {
    static NullRendererHost host;
    return host;
  }
};
