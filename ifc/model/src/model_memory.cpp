#include "ifc/model_memory.h"

#include <malloc.h>

#include <system_error>
#include <thread>

#include "mesh/face_pool.h"
#include "slot_pools.h"

namespace {

void release_now() {
  slot_pools_release_free_blocks();
  OpenGL::face_pool().release_free_slabs();
  malloc_trim(0);
}

// The release of a large model's memory takes a good part of a second (walking the pools' free
// lists, giving the heaps' free pages back): a thread of its own does it, so that the window
// goes on (shows the next model) meanwhile. Joined before the next release and at exit. The
// slots and faces free when it starts are kept out of use until it ends: what the window makes
// meanwhile would otherwise take the gaps of the model let go and keep its blocks.
struct Release_Thread {
  std::thread thread;
  void join() {
    if (thread.joinable()) thread.join();
  }
  ~Release_Thread() { join(); }
};

Release_Thread& release_thread() {
  static Release_Thread releaser;
  return releaser;
}

}  // namespace

void release_freed_model_memory() {
  // The faces this thread keeps may be the last ones of a slab.
  OpenGL::give_back_thread_faces();
  Release_Thread& releaser = release_thread();
  releaser.join();
  model_pools_set_aside_free(true);
  const auto release = [] {
    release_now();
    model_pools_set_aside_free(false);
  };
  try {
    releaser.thread = std::thread(release);
  } catch (const std::system_error&) {
    release();
  }
}

void finish_model_memory_release() { release_thread().join(); }

void model_pools_set_aside_free(bool on) {
  slot_pools_set_aside_free(on);
  OpenGL::face_pool().set_aside_free_faces(on);
}

std::size_t model_node_pool_blocks() { return CORVANE_SLOT_POOLS ? slot_pool_blocks() : 0; }

bool model_node_pools_used() { return CORVANE_SLOT_POOLS; }

std::size_t model_face_slabs() { return OpenGL::face_pool().slab_count(); }
