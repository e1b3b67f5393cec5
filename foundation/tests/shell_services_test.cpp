/*
 * Checks the command line, the current file name and the message hook, which are shared by the
 * whole process. The tests set them, query them through free functions and then clear them with
 * one reset. Because this state outlives a test, the fixture resets it after each one, so no test
 * meets the arguments or the hook of another.
 */
#include "foundation/shell_services.h"

#include <gtest/gtest.h>

namespace {

class ShellServicesTest : public ::testing::Test {
 protected:
  void TearDown() override { reset_shell_services(); }
};

TEST_F(ShellServicesTest, SwitchMatchesWholeArgumentsCaseSensitivelyAfterTheProgramPath) {
  // Polski is merely the value that follows -lang, yet it counts as a switch: position and leading
  // dash do not matter after argument 0.
  set_command_line({"-force_mm", "model.ifc", "-debug", "-lang", "Polski"});
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"-debug", true}, {"-lang", true},    {"Polski", true},     {"-DEBUG", false},
      {"-deb", false},  {"-debug ", false}, {"-force_mm", false},  // argument 0 is the program path
                                                                   // and never counts
      {"", false},      {nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_command_line_switch(c.text), c.expected) << (c.text ? c.text : "(null)");
  }
}

TEST_F(ShellServicesTest, ArgvIsKeptAndResetClearsEverything) {
  const char* argv[] = {"/usr/bin/corvane-view", "-force_mm"};
  set_command_line(2, argv);
  EXPECT_TRUE(is_command_line_switch("-force_mm"));
  ASSERT_EQ(command_line_arguments().size(), 2u);

  current_file_name() = u"model.ifc";
  bool called = false;
  set_application_message_hook([&](int message, intptr_t, intptr_t) {
    called = true;
    // Answers true for one message only, so the two calls below show that the hook's own answer is
    // passed on.
    return message == 522;
  });
  EXPECT_TRUE(application_on_message(522, 0, 0));
  EXPECT_FALSE(application_on_message(5032, 0, 1));
  EXPECT_TRUE(called);

  reset_shell_services();
  EXPECT_FALSE(is_command_line_switch("-force_mm"));
  EXPECT_TRUE(current_file_name().empty());
  // The default hook handles nothing: the Insert key and the insert-mode query stay unanswered.
  EXPECT_FALSE(application_on_message(5032, 0, 1));
  EXPECT_FALSE(application_on_message(5028, 0, 0));
}

}  // namespace
