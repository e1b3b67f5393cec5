#include <gtest/gtest.h>

#include <QObject>

#include "dialog_test_support.h"
#include "dialogs/update_event.h"

namespace {

// Receives the check's outcome as the main window does: an event of the message's number,
// taken on the GUI thread.
class Update_Receiver : public QObject {
 public:
  explicit Update_Receiver(Ifc_Update*& checker) : checker_(checker) {}
  std::vector<int> messages;
  std::vector<bool> accepted;

 protected:
  bool event(QEvent* event) override {
    if (auto* update = dynamic_cast<Update_Event*>(event)) {
      messages.push_back(int(event->type()));
      accepted.push_back(checker_ != nullptr && checker_->accept(std::move(update->outcome)));
      return true;
    }
    return QObject::event(event);
  }

 private:
  Ifc_Update*& checker_;
};

TEST(UpdateEvents, OutcomeArrivesAsTheMessageEventOnTheGuiThread) {
  dialog_test_application();
  Ifc_Update* current = nullptr;
  Update_Receiver receiver(current);
  Ifc_Update checker(update_poster(&receiver));
  current = &checker;
  Update_Environment environment;
  environment.address.clear();  // no service: done at once
  checker.start(environment);
  process_events_until([&] { return !receiver.messages.empty(); });
  ASSERT_EQ(receiver.messages, std::vector<int>{5060});
  EXPECT_EQ(receiver.accepted, std::vector<bool>{true});
  EXPECT_TRUE(checker.has_result());

  // A check cleared before its outcome is taken is dropped by its generation.
  checker.start(environment);
  checker.clear();
  EXPECT_TRUE(Ifc_Update::wait_for_workers(test_support::event_bound));
  QCoreApplication::processEvents();
  for (size_t i = 1; i < receiver.accepted.size(); ++i) EXPECT_FALSE(receiver.accepted[i]);
}

}  // namespace
