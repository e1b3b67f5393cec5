#pragma once
// What the plug-in container asks of the main window. The window implements it; the container
// reaches the window only through it.
#include <memory>

namespace plugin {

class Main_Thread_Call;

class Shell {
 public:
  virtual ~Shell() = default;

  // Posts a call of another thread to the main window (message 5055); the window's handler
  // passes it to PluginContainer::dispatch_call on the main thread.
  virtual void post_plugin_call(std::shared_ptr<Main_Thread_Call> call) = 0;
};

}  // namespace plugin
