#pragma once
// The one way into a model's meshes for a change, while threads other than the main one may be
// reading them (the display-list workers). A reader holds a Lease on the meshes it was given; a
// change opens an Edit, which first asks the readers that hold them (the Holders) to let go, and
// the readers end their leases. Edits and leases are opened on the main thread (the one that
// made the gate); the leased meshes are read elsewhere.
//
// An Edit is also the key of every function that changes meshes: products, representation items
// and the tree take it by reference, so that a change written outside one does not compile.
// Workers that change meshes inside the main thread's edit (the geometry run's stages) are handed
// the run's Edit.
//
// The thread checks stop loudly when meshes change while a lease is held (no holder let go of
// them, so a reader may be reading a mesh that is rewritten or deleted under it), when a lease
// begins while they change, and when an edit or a lease is opened on another thread than the
// gate's.
#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/thread_check.h"

class Mesh_Gate {
 public:
  // What reads the meshes beyond one call of the main thread.
  class Holder {
   public:
    // Ends every lease it holds on the gate's meshes (waits for the readers) and drops the
    // gate: hold() again before it holds new leases.
    virtual void let_go() = 0;

   protected:
    ~Holder() = default;
  };

  // The meshes handed to a reader, as long as it may read them. An empty lease holds nothing.
  class Lease {
   public:
    Lease() = default;
    explicit Lease(Mesh_Gate& gate) : gate_(&gate) {
      gate.on_own_thread("a mesh lease taken");
      if (gate.edits_ > 0) meshes_changed();
      ++gate.leases_;
    }
    ~Lease() { end(); }
    Lease(Lease&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    Lease& operator=(Lease&& other) noexcept {
      if (this != &other) {
        end();
        gate_ = std::exchange(other.gate_, nullptr);
      }
      return *this;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

   private:
    void end() {
      if (gate_) --gate_->leases_;
      gate_ = nullptr;
    }

    Mesh_Gate* gate_ = nullptr;
  };

  // The scope of a change of the meshes, and the key the changing functions take. Edits nest;
  // the outermost asks the holders to let go.
  class Edit {
   public:
    explicit Edit(Mesh_Gate& gate) : gate_(gate) {
      gate_.on_own_thread("a mesh edit opened");
      if (gate_.edits_++ == 0) {
        for (Holder* holder : std::exchange(gate_.holders_, {})) holder->let_go();
        if (gate_.leases_ > 0) meshes_changed();
      }
    }
    ~Edit() {
      gate_.on_own_thread("a mesh edit closed");
      --gate_.edits_;
    }
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

   private:
    Mesh_Gate& gate_;
  };

  Mesh_Gate() = default;
  Mesh_Gate(const Mesh_Gate&) = delete;
  Mesh_Gate& operator=(const Mesh_Gate&) = delete;

  // The holder is asked to let go before the next edit (once: it holds again for the one
  // after). Several may hold at once; holding twice is holding once.
  void hold(Holder& holder) {
    if (!held_by(holder)) holders_.push_back(&holder);
  }
  // A holder that let go by itself (ended its leases) is not asked again.
  void release(Holder& holder) { std::erase(holders_, &holder); }
  bool held_by(const Holder& holder) const {
    return std::find(holders_.begin(), holders_.end(), &holder) != holders_.end();
  }
  int leases() const { return leases_; }

 private:
  static void meshes_changed() {
    if constexpr (thread_checks_on)
      thread_check_failed("meshes changed while a list worker holds them");
  }
  void on_own_thread([[maybe_unused]] const char* what) const {
    if constexpr (thread_checks_on)
      if (std::this_thread::get_id() != thread_) thread_check_failed(what, "off the main thread");
  }

  std::vector<Holder*> holders_;
  int leases_ = 0;
  int edits_ = 0;
  // The main thread: the one the model (and so its gate) is made on.
  std::thread::id thread_ = std::this_thread::get_id();
};
