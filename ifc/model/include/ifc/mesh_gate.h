#pragma once
// The one way into a model's meshes for a change, while threads other than the main one may be
// reading them (the display-list workers). A reader holds a Lease on the meshes it was given; a
// change opens an Edit, which first asks the reader that holds them (the Holder) to let go, and
// the reader ends its leases. All of it on the main thread; the leased meshes are read elsewhere.
//
// The thread checks stop loudly when meshes change while a lease is held (no holder let go of
// them, so a reader may be reading a mesh that is rewritten or deleted under it), and when a
// lease begins while they change.
#include <utility>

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

  // The meshes handed to a reader, as long as it may read them. An empty lease holds nothing
  // (meshes of no model).
  class Lease {
   public:
    Lease() = default;
    explicit Lease(Mesh_Gate* gate) : gate_(gate) {
      if (!gate_) return;
      if (gate_->edits_ > 0) meshes_changed();
      ++gate_->leases_;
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

  // The scope of a change of the meshes. Edits nest; the outermost asks the holder to let go.
  class Edit {
   public:
    explicit Edit(Mesh_Gate& gate) : gate_(gate) {
      if (gate_.edits_++ == 0) {
        if (Holder* holder = std::exchange(gate_.holder_, nullptr)) holder->let_go();
        if (gate_.leases_ > 0) meshes_changed();
      }
    }
    ~Edit() { --gate_.edits_; }
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

   private:
    Mesh_Gate& gate_;
  };

  Mesh_Gate() = default;
  Mesh_Gate(const Mesh_Gate&) = delete;
  Mesh_Gate& operator=(const Mesh_Gate&) = delete;

  // The holder asked to let go before the next edit; one at a time (a new one replaces it).
  void hold(Holder& holder) { holder_ = &holder; }
  // A holder that let go by itself (ended its leases) is not asked again.
  void release(Holder& holder) {
    if (holder_ == &holder) holder_ = nullptr;
  }
  bool held_by(const Holder& holder) const { return holder_ == &holder; }
  int leases() const { return leases_; }

 private:
  static void meshes_changed() {
    if constexpr (thread_checks_on)
      thread_check_failed("meshes changed while a list worker holds them");
  }

  Holder* holder_ = nullptr;
  int leases_ = 0;
  int edits_ = 0;
};
