#pragma once
// Objects made ahead of the model-tree build on several threads.
//
// The build asks the factory for objects one at a time, depth first, on one thread. Most of a
// large model's objects are geometry items, properties and quantities whose construction reads
// nothing but their record and the objects it references (and the shapes listing them): those
// are made ahead here (a record once every record it references has its object), on worker
// threads, and left unregistered. The factory's first request for such a record (ifc_get_or_create)
// then asks for the record's references again in their order, as the constructor would, and takes
// the made object when each of them answers with the object it was made with; otherwise it
// constructs the object afresh. So the tree, its order, the ids and every object are those of a
// build on one thread, whatever the thread count. Made objects no request takes are deleted at the
// end. The marking of what to make and the rounds run beside the build: whichever thread asks for a
// record first makes it, once.
#include <cstdint>

// Threads of the tree build unless the caller chooses: the machine's hardware threads, at
// least four.
int default_tree_threads();

struct Prepared_Objects_Stats {
  uint64_t marked = 0;   // records that waited for a round
  uint64_t made = 0;     // objects made ahead
  uint64_t taken = 0;    // of these, taken by the factory
  uint64_t claimed = 0;  // records the build asked for before a worker made them
  uint64_t kept = 0;     // records the build asked for before they were marked
  int threads = 0;       // threads that made them (0: nothing was made ahead)
};

// For tests: how the rounds run beside the build (process-wide, until set again).
struct Prepared_Objects_Pacing {
  // The build waits for the rounds before it asks for anything: what is made and taken is then
  // the same on every run.
  bool rounds_before_build = false;
  // Called on a worker before it makes the record of the id (a test slows the rounds with it).
  void (*before_record)(uint32_t id) = nullptr;
  // The build asks for nothing before the records are marked (the rounds then run beside it).
  bool build_after_marking = false;
  // Called before the records are marked for the rounds (on the rounds' thread unless they run
  // before the build): a test holds the marking back with it.
  void (*before_marking)() = nullptr;
};
void ifc_set_prepared_objects_pacing(const Prepared_Objects_Pacing& pacing);

// Makes the objects ahead on `threads` threads (nothing below two). Needs the store filled and
// the tree's id tables and text pool current, as the build does; none of them changes here.
void ifc_prepare_objects(int threads);

// Deletes what no request took and ends the ahead mode: afterwards the factory constructs every
// object itself again.
Prepared_Objects_Stats ifc_end_prepared_objects();

// What the last ahead mode made and what of it was taken (for checks and benchmarks).
Prepared_Objects_Stats ifc_last_prepared_objects_stats();

// Prepares on construction, ends on destruction (also when the build throws).
class Prepared_Objects_Session {
 public:
  explicit Prepared_Objects_Session(int threads) { ifc_prepare_objects(threads); }
  ~Prepared_Objects_Session() { ifc_end_prepared_objects(); }
  Prepared_Objects_Session(const Prepared_Objects_Session&) = delete;
  Prepared_Objects_Session& operator=(const Prepared_Objects_Session&) = delete;
};
