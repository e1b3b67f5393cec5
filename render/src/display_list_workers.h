#pragma once
// Display lists of meshes compiled ahead of the paint by worker threads, each with a GL context
// of the process's share group, so that the thread that draws mostly calls lists that others
// compiled. Compiling a list costs the driver far more than calling it, and the lists of a big
// model took most of its first picture.
//
// Each run asked for holds a lease on its model's mesh gate until its lists are taken or the
// workers drained: a change of the meshes meanwhile makes the lease's holder let go first (an
// Ahead_Lists and the background lists hold the gate and drain the workers when asked).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ifc/ifc_tree.h"
#include "ifc/mesh_gate.h"
#include "render/gl_display_list_compiler.h"

class QOffscreenSurface;
class Ifc_Product;
namespace OpenGL {
class Solid;
}

class Display_List_Workers {
 public:
  // Main thread (the surfaces are made there). No threads when the platform cannot make GL
  // current in other threads or `threads` is 0; every mesh is then compiled by its caller.
  explicit Display_List_Workers(int threads);
  ~Display_List_Workers();
  Display_List_Workers(const Display_List_Workers&) = delete;
  Display_List_Workers& operator=(const Display_List_Workers&) = delete;

  int threads() const { return int(threads_.size()); }
  // Asks for the face and edge lists of the run of meshes of the gate's model, unless a run from
  // the same first mesh was asked for already; false when it was. The run holds a lease on the
  // gate until its lists are taken or the workers drained.
  bool queue(Mesh_Run run, Mesh_Gate& gate);
  // Hands over the run's face (edge) list when a worker compiled or is compiling it (waits
  // then). None when no worker took the run: it is no longer offered to them and the caller
  // compiles it itself; none also when the run asked for from its first mesh was another one
  // (its lists are dropped with the rest).
  std::optional<uint32_t> take_faces(Mesh_Run run);
  std::optional<uint32_t> take_edges(Mesh_Run run);
  // Weight of the meshes asked for and not yet taken (triangles and edges).
  size_t pending() const;
  // Lists a worker compiled and take() handed over, since the start.
  size_t handed_over() const;
  // Drops what no worker has started, waits for the running ones and deletes every list not
  // handed over. Main thread, a context of the share group current.
  void drain();

 private:
  struct Job {
    std::vector<const OpenGL::Solid*> run;
    enum class State : uint8_t { queued, running, done } state = State::queued;
    bool faces_taken = false;
    bool edges_taken = false;
    uint32_t faces = 0;
    uint32_t edges = 0;
    size_t weight = 0;
    Mesh_Gate::Lease lease;
  };
  void run(QOffscreenSurface* surface);
  std::optional<uint32_t> take(Mesh_Run run, bool Job::*taken, uint32_t Job::*list);
  void forget(std::unordered_map<const OpenGL::Solid*, Job>::iterator job);

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::unordered_map<const OpenGL::Solid*, Job> jobs_;
  std::deque<const OpenGL::Solid*> queue_;
  size_t pending_ = 0;
  size_t handed_over_ = 0;
  int running_ = 0;
  bool quit_ = false;
  std::vector<std::unique_ptr<QOffscreenSurface>> surfaces_;
  std::vector<std::thread> threads_;
};

// The lists of one pass over a product list: queues the meshes of the products ahead of the one
// being drawn, a bounded amount at a time, and drains the workers when it goes. It holds the
// products' mesh gate while the workers have its meshes: an edit meanwhile drains them, and the
// rest of the pass compiles its lists itself.
class Ahead_Lists final : private Mesh_Gate::Holder {
 public:
  // Enough for every worker to have work while the drawing thread calls lists; little enough
  // that a pass that stops early throws away only a few of them.
  static constexpr size_t default_ahead_weight = 60000;
  // Below this stale weight starting the workers costs more than they save.
  static constexpr size_t default_least_weight = 200000;
  // `workers` is asked for the workers once the stale products from the first one drawn on
  // weigh at least `least_weight` (triangles and edges); below that starting them costs more
  // than it saves. Null: nothing is compiled ahead.
  // `ahead_weight` bounds what the workers hold ahead of the product being drawn. `gate` is that
  // of the products' model.
  Ahead_Lists(std::function<Display_List_Workers*()> workers,
              const std::vector<Ifc_Product*>& products, Mesh_Gate& gate,
              size_t least_weight = default_least_weight,
              size_t ahead_weight = default_ahead_weight);
  ~Ahead_Lists();
  Ahead_Lists(const Ahead_Lists&) = delete;
  Ahead_Lists& operator=(const Ahead_Lists&) = delete;

  // Keeps the workers busy with the products whose lists are stale from `from` on.
  void top_up(size_t from);
  // Compiles through the workers' lists where they made them.
  Display_List_Compiler& compiler() { return compiler_; }

 private:
  class Compiler : public Gl_Display_List_Compiler {
   public:
    Display_List_Workers* workers_ = nullptr;
    uint32_t compile_run_faces(Mesh_Run run) override;
    uint32_t compile_run_edges(Mesh_Run run) override;
  };

  void let_go() override;

  std::function<Display_List_Workers*()> get_workers_;
  Display_List_Workers* workers_ = nullptr;
  const std::vector<Ifc_Product*>& products_;
  Mesh_Gate& gate_;
  size_t next_ = 0;
  size_t least_weight_;
  size_t ahead_weight_;
  Compiler compiler_;
};

// The weight (triangles and edges) of the meshes of the products whose lists are stale, from
// `from` on, counted up to `most`.
size_t stale_weight(const std::vector<Ifc_Product*>& products, size_t from, size_t most);

// Asks the workers for the lists of every mesh of the products whose lists are stale, in the
// products' order, all at once, and returns: they compile while the caller goes on. The meshes
// must stay as they are until the lists are taken or the workers drained. False when the
// workers have no threads (nothing was asked).
bool queue_stale_lists(Display_List_Workers& workers, const std::vector<Ifc_Product*>& products,
                       Mesh_Gate& gate);

// Builds the display records of every product whose lists are stale, with all the workers
// compiling their meshes at once while this thread builds the records. Main thread, a context of
// the share group current. The products' colours are left to their caller.
void build_stale_lists(std::function<Display_List_Workers*()> workers,
                       const std::vector<Ifc_Product*>& products, Mesh_Gate& gate);

// The worker threads a view starts: all cores but the one that draws, at most six.
int display_list_worker_count();
