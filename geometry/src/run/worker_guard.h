#pragma once
// What a geometry job does with an exception, and the record of the products whose jobs failed.
// Allocation failure ends the program through fatal_out_of_memory (as on the main thread). Any
// other exception abandons that one job and is recorded, so that a product that failed never
// passes for one without geometry; an exception leaving a std::thread would end the program
// without a word.
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "foundation/memory_guard.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_tree.h"

// Runs the job; false when it threw anything but an allocation failure.
template <class Work>
bool run_worker_job(Work&& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory();
  } catch (const std::length_error&) {
    fatal_out_of_memory();
  } catch (...) {
  }
  return false;
}

// What the failed jobs of a run concerned: a product, a mesh or an item (a worker knows only
// what its job holds). Adding is safe on any thread; finish runs on the main thread after the
// workers have joined.
class Run_Failures {
 public:
  void add(const Ifc_Product* product) { add_to(products_, product); }
  void add(const OpenGL::Solid* mesh) { add_to(meshes_, mesh); }
  void add(const Ifc_Geometric_Representation_Item* item) { add_to(items_, item); }

  // Flags every product of `products` (tree order) that a failed job concerned with
  // geometry_issue_failed and counts them into the stats with the first one's step id.
  void finish(const std::vector<Ifc_Product*>& products, Geometry_Run_Stats& stats);

 private:
  template <class T>
  void add_to(std::unordered_set<const T*>& set, const T* value) {
    const std::lock_guard<std::mutex> lock(mutex_);
    set.insert(value);
  }
  bool concerns(Ifc_Product& product) const;

  std::mutex mutex_;
  std::unordered_set<const Ifc_Product*> products_;
  std::unordered_set<const OpenGL::Solid*> meshes_;
  std::unordered_set<const Ifc_Geometric_Representation_Item*> items_;
};
