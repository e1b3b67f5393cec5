// The metallic lighting without its texture: the choice warns and falls back to the standard
// lighting. A program of its own: it takes the compiled-in resources away, and naming them
// here registers them for the whole program, which would hide a window that forgot to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

#include "app_test_support.h"
#include "ui/headless_services.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/ribbon.h"

TEST(Lighting, WithoutItsTextureMetallicWarnsAndLeavesStandardTicked) {
  app_test::Window_Fixture fixture;
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  Tfrm_ifc_view& w = fixture.window();
  Ribbon& ribbon = *w.get_ribbon();
  app_test::show_framed(w, 800, 600);
  ASSERT_TRUE(w.load_file(app_test::sample_path("house-ifc4.ifc")));
  // The program without its compiled-in resources.
  Q_CLEANUP_RESOURCE(app);
  QString message;
  // Looks for the message every 20 ms, for as long as a test waits for an event.
  const int most_tries = test_support::event_bound_ms / 20;
  int tries = 0;
  std::function<void()> answer = [&] {
    if (auto* dialog = dynamic_cast<Tdlg_message*>(QApplication::activeModalWidget())) {
      for (QLabel* label : dialog->findChildren<QLabel*>()) message += label->text();
      dialog->reject();
    } else if (++tries < most_tries) {
      QTimer::singleShot(20, answer);
    }
  };
  QTimer::singleShot(0, answer);
  EXPECT_TRUE(ribbon.click(w.control("btn_light_texture")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty() || tries >= most_tries; },
                              test_support::event_bound_ms));
  Q_INIT_RESOURCE(app);
  EXPECT_TRUE(message.contains(QStringLiteral("metallic lighting could not be loaded")))
      << message.toStdString();
  EXPECT_EQ(fixture.settings().lighting_type, 0);
  EXPECT_TRUE(ribbon.down(w.control("btn_light_standard")));
  EXPECT_FALSE(ribbon.down(w.control("btn_light_texture")));
  // With the resources back the choice works again.
  EXPECT_TRUE(ribbon.click(w.control("btn_light_texture")));
  EXPECT_EQ(fixture.settings().lighting_type, 1);
}
