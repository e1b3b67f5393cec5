#include "foundation/ui_services.h"

#include <gtest/gtest.h>

namespace {

class Recording_Services final : public Ui_Services {
 public:
  int show_warning(int row, Warning_Args args) override {
    last_row = row;
    arg_count = args.size();
    if (args.size() == 2) {
      text = std::u16string(args[0].text());
      number = args[1].integer();
    }
    return 27;
  }
  std::unique_ptr<Wait_Window> open_wait_window(bool, int row, Warning_Args) override {
    opened_row = row;
    struct Window final : Wait_Window {
      void set_text(int, Warning_Args) override {}
      void set_caption(std::u16string_view) override {}
      bool set_position(int value) override { return value < 50; }
    };
    return std::make_unique<Window>();
  }
  int last_row = -1, opened_row = -1;
  std::size_t arg_count = 0;
  std::u16string text;
  std::int64_t number = 0;
};

TEST(UiServices, QuietDefaultsAnswerOkAndNeverStop) {
  ASSERT_EQ(set_ui_services(nullptr), nullptr);
  EXPECT_EQ(show_warning(1, u"/tmp/a.ifc"), warning_result_ok);
  Progress_Bar bar(true, 11);
  bar.set_text(7);
  bar.set_caption(u"a.ifc");
  EXPECT_TRUE(bar.set_position(100));
  EXPECT_EQ(bar.range(), 0);
}

TEST(UiServices, InstalledServicesReceiveRowsAndTypedArguments) {
  Recording_Services services;
  set_ui_services(&services);
  const std::u16string path = u"/m/a|b.ifc";
  EXPECT_EQ(show_warning(9, path, 42L), warning_result_cancel);
  EXPECT_EQ(services.last_row, 9);
  EXPECT_EQ(services.arg_count, 2u);
  EXPECT_EQ(services.text, path);
  EXPECT_EQ(services.number, 42);
  {
    Progress_Bar bar(true, 11);
    EXPECT_EQ(services.opened_row, 11);
    EXPECT_TRUE(bar.set_position(10));
    EXPECT_FALSE(bar.set_position(60));
  }
  EXPECT_EQ(set_ui_services(nullptr), &services);
}

}  // namespace
