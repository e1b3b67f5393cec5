#include "plugin_host/plugin_container.h"

#include <algorithm>
#include <utility>

#include "plugin_host/main_thread_call.h"
#include "plugin_host/shell.h"

namespace plugin {

PluginContainer::PluginContainer() : main_thread_(std::this_thread::get_id()) {}

PluginContainer::~PluginContainer() { shutdown_calls(); }

void PluginContainer::load_plugins() {}

void PluginContainer::unload_plugins() {}

std::u16string PluginContainer::get_update_list_text() const { return {}; }

void PluginContainer::fire_selection_change() {}

void PluginContainer::fire_measurement() {}

void PluginContainer::fire_tab_change(int) {}

void PluginContainer::fire_gui_colors_change() {}

void PluginContainer::fire_tab_sheet_change(int, int) {}

void PluginContainer::fire_save_qpf(Zip_Write_File&) {}

void PluginContainer::set_pass(int32_t) {}

void PluginContainer::set_in_projection(bool) {}

void PluginContainer::fire_draw(uint32_t) {}

void PluginContainer::fire_draw_object_click(uint32_t) {}

void PluginContainer::fire_hover(Ifc_Product*, const Vector3d&) {}

void PluginContainer::on_model_loaded() {
  if (after_model_loaded) after_model_loaded();
}

bool PluginContainer::call_on_main_thread(std::function<void()> work) {
  if (std::this_thread::get_id() == main_thread_) {
    if (work) work();
    return true;
  }
  auto call = std::make_shared<Main_Thread_Call>(std::move(work));
  {
    std::lock_guard<std::mutex> guard(calls_mutex_);
    if (calls_closed_ || shell_ == nullptr) return false;
    std::erase_if(pending_calls_, [](const auto& weak) { return weak.expired(); });
    pending_calls_.push_back(call);
    // Posted under the lock: once shutdown_calls has run, nothing reaches the window any more.
    shell_->post_plugin_call(call);
  }
  return call->wait();
}

void PluginContainer::dispatch_call(Main_Thread_Call& call) { call.run(); }

void PluginContainer::shutdown_calls() {
  std::vector<std::weak_ptr<Main_Thread_Call>> pending;
  {
    std::lock_guard<std::mutex> guard(calls_mutex_);
    calls_closed_ = true;
    pending.swap(pending_calls_);
  }
  for (auto& weak : pending)
    if (auto call = weak.lock()) call->cancel();
}

}  // namespace plugin
