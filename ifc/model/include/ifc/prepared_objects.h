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
//
// Only types the "ahead" column of the factory's table vouches for are made ahead
// (ifc_type_made_ahead), whichever entry runs. A constructor running
// ahead reads its record, interns texts and asks for references; reaching for the model context
// instead (ifc_context) gives it a blank one and the construction is given up: the build's thread
// makes that object itself.
#include <cstdint>
#include <functional>
#include <memory>

// Threads of the tree build unless the caller chooses: the machine's hardware threads, at
// least four.
int default_tree_threads();

struct Prepared_Objects_Stats {
  uint64_t marked = 0;       // records that waited for a round
  uint64_t made = 0;         // objects made ahead
  uint64_t taken = 0;        // of these, taken by the factory
  uint64_t claimed = 0;      // records the build asked for before a worker made them
  uint64_t kept = 0;         // records the build asked for before they were marked
  uint64_t overreached = 0;  // constructions that reached past their record: made by the build
  int threads = 0;           // threads that made them (0: nothing was made ahead)
};

// For tests: how the rounds of one session run beside the build.
struct Prepared_Objects_Pacing {
  // The build waits for the rounds before it asks for anything: what is made and taken is then
  // the same on every run.
  bool rounds_before_build = false;
  // Called on a worker before it makes the record of the id (a test slows the rounds with it).
  std::function<void(uint32_t id)> before_record;
  // Called on a worker once it has made the object of the id (a test sees what was made).
  std::function<void(uint32_t id)> after_made;
  // The build asks for nothing before the records are marked (the rounds then run beside it).
  bool build_after_marking = false;
  // Called before the records are marked for the rounds (on the rounds' thread unless they run
  // before the build): a test holds the marking back with it.
  std::function<void()> before_marking;
};

struct Prepared_Objects;

// The objects made ahead for one build, owned by it: makes them on `threads` threads (nothing
// below two) from construction on, and on destruction (also when the build throws) deletes what
// no request took, writes what was made to `report` and ends the ahead mode: afterwards the
// factory constructs every object itself again. Needs the store filled and the tree's id tables
// and text pool current, as the build does; none of them changes meanwhile. One session at a
// time: the session hands itself to the factory, and a second one while it runs throws
// std::logic_error.
class Prepared_Objects_Session {
 public:
  explicit Prepared_Objects_Session(int threads, const Prepared_Objects_Pacing& pacing = {},
                                    Prepared_Objects_Stats* report = nullptr);
  ~Prepared_Objects_Session();
  Prepared_Objects_Session(const Prepared_Objects_Session&) = delete;
  Prepared_Objects_Session& operator=(const Prepared_Objects_Session&) = delete;

 private:
  std::unique_ptr<Prepared_Objects> state_;
  Prepared_Objects_Stats* report_;
};
