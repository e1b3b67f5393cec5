#pragma once
// SIGTERM and SIGHUP (a logout, `kill`) end the program as the system's shutdown message does:
// through the main window's ordinary close, which stores the settings. The handler only writes a
// byte to a pipe; the main thread reads it and runs the quit.

#include <QObject>

#include <functional>

class QSocketNotifier;

class Quit_Signals : public QObject {
 public:
  // on_quit runs on the main thread after one or more of the signals arrived. The previous
  // actions of both signals come back when the object goes.
  explicit Quit_Signals(std::function<void()> on_quit);
  ~Quit_Signals() override;

  Quit_Signals(const Quit_Signals&) = delete;
  Quit_Signals& operator=(const Quit_Signals&) = delete;

 private:
  void read_signals();

  std::function<void()> on_quit_;
  QSocketNotifier* notifier_ = nullptr;
};
