// The binding compiled into a program that exports none of the viewer's names.
#include <dlfcn.h>

#include <cstring>

#include <gtest/gtest.h>

#include "plugin_sdk/host_api.h"

namespace {

static_assert(sizeof(HostApi) == 156 * sizeof(void*), "one pointer for each bound function");

TEST(HostApiBinding, NothingBindsInAProgramWithoutTheExports) {
  // The load hook has already bound, before main.
  EXPECT_TRUE(host_api_bound);
  void* slots[156];
  std::memcpy(slots, &host_api, sizeof slots);
  for (int i = 0; i < 156; ++i) EXPECT_EQ(slots[i], nullptr) << "slot " << i;
  // The program's namespace does hold the C library's select; it must not count as the viewer's.
  EXPECT_NE(dlsym(RTLD_DEFAULT, "select"), nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(host_api.select), nullptr);
}

TEST(HostApiBinding, ASecondBindLooksNothingUp) {
  const HostApi before = host_api;
  host_api.get_selected_id = [](PluginHandle) -> ObjectId { return 7; };
  bind_host_api();
  EXPECT_EQ(get_selected_id(nullptr), 7u);
  host_api = before;
}

void no_callback() {}

TEST(HostApiBinding, UnboundForwardersAnswerTheirZeros) {
  auto* handle = reinterpret_cast<PluginHandle>(uintptr_t{1});
  EXPECT_EQ(get_selected_id(handle), 0u);
  EXPECT_EQ(get_all_objects_id(handle), 0u);
  EXPECT_EQ(get_draw_object_id(handle), 0);
  EXPECT_EQ(clicked_button(handle), 0);
  EXPECT_FALSE(is_touch_mode(handle));
  EXPECT_EQ(load_texts(handle, u"/x/lang.en"), 0);
  EXPECT_EQ(get_language(handle), nullptr);
  EXPECT_EQ(get_text(handle, "key"), nullptr);
  // Registrations register nothing and do not fail.
  for (auto registration : {on_measure_change, on_model_load, on_save_qpf, on_selection_change,
                            on_hover, on_draw, on_draw_object_click, on_context_menu,
                            on_gallery_item_context_menu, on_tab_change}) {
    registration(handle, &no_callback);
  }
}

}  // namespace
