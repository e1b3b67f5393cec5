// Objects made ahead of the model-tree build: rounds of worker threads over the records of the
// types below, each making a record once the records of those types it refers to are made (a
// worker makes those first where it can).
// Only records the build can reach are made: those a chain of references leads to from a record
// nothing refers to, through records that have objects.
// A made object waits in the tree's id table, marked as not yet asked for; the factory's first
// request takes it (take_made_ahead) or, when the build could not have made it as it is, makes
// the record afresh.
// The marking and the rounds run in the background while the build's thread already asks: a
// record is made once, by whoever claims it first (a worker before making it, the build's thread
// before making it itself, or before the marking reaches it), and the build's thread waits for a
// record a worker is making.
#include "ifc/prepared_objects.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "entity_factory_entries.h"
#include "foundation/huge_blocks.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_strings.h"
#include "ifc/ifc_tree.h"
#include "ifc/step_store.h"
#include "prepared_objects_access.h"
#include "slot_pools.h"

namespace {

// A record's place in the rounds. A worker claims a pending record (being_made) and leaves it
// made or not_ahead; the build's thread claims a pending one (not_ahead) and settles a made one.
// While the records are marked, the build's thread claims an unmarked one (kept) so that the
// marking leaves it alone.
enum : uint8_t {
  not_ahead = 0,   // not of a type made ahead, given up or claimed: the build's thread makes it
  kept = 1,        // the build's own before the marking reached it, or made before the rounds
  pending = 2,     // waits for a round
  being_made = 3,  // a worker claimed it and makes it now
  made = 4,        // in the id table, not yet asked for
  taken = 5,       // asked for: the build's own
  refused = 6,     // made afresh by the build's thread; the made object is deleted at the end
};

// Deeper chains of such records than this are left to the build's thread.
constexpr int max_rounds = 16;
// Records a worker makes first for the one it is at, at most.
constexpr int max_detours = 4096;
constexpr uint32_t records_per_job = 4096;

// A zero-filled array of n elements in huge pages: written once over millions of ids, fresh
// 4 KiB pages would fault one by one.
class Huge_Bytes {
 public:
  Huge_Bytes() = default;
  explicit Huge_Bytes(size_t n) : data_(static_cast<uint8_t*>(huge_block_map(n))), size_(n) {}
  ~Huge_Bytes() { huge_block_unmap(data_, size_); }
  Huge_Bytes(const Huge_Bytes&) = delete;
  Huge_Bytes& operator=(Huge_Bytes&& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    return *this;
  }
  uint8_t& operator[](size_t i) { return data_[i]; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace

struct Prepared_Objects {
  uint32_t count = 0;
  Dptr_vct<Ifc_Node*>* table = nullptr;  // the tree's id -> object table
  Huge_Bytes state;                      // by id, read and written through std::atomic_ref
  std::vector<Ifc_Node*> refused_objects;
  std::array<bool, ifc_type_count> wanted{};
  std::array<bool, ifc_type_count> never_object{};
  std::mutex intern_lock;
  std::thread rounds;  // marks, then runs the rounds beside the build's thread
  std::atomic<bool> rounds_running{false};
  std::atomic<bool> marking{false};  // the records are being marked
  std::atomic<bool> stop{false};     // the build is done (or stopped): no more records
  std::atomic<uint64_t> overreached{0};
  Prepared_Objects_Pacing pacing;
  Prepared_Objects_Stats stats;
};

namespace {

std::atomic_ref<uint8_t> state_ref(Prepared_Objects& a, uint32_t id) {
  return std::atomic_ref<uint8_t>(a.state[id]);
}

uint8_t state_of(Prepared_Objects& a, uint32_t id) {
  return id < a.count ? state_ref(a, id).load(std::memory_order_acquire) : uint8_t{not_ahead};
}

// A made object's slot is read by workers while the build's thread may refuse it: both go
// through this. Its other slots are the build thread's alone.
std::atomic_ref<Ifc_Node*> slot_ref(Prepared_Objects& a, uint32_t id) {
  return std::atomic_ref<Ifc_Node*>(*a.table->at(id));
}

// Calls f(id) for every reference of the parameters, nested lists included, in order.
template <class F>
bool each_reference(const Step_Param* params, uint32_t n, F&& f) {
  for (uint32_t i = 0; i < n; ++i) {
    const Step_Param& p = params[i];
    if (p.has_items()) {
      if (!each_reference(p.items(), p.count(), f)) return false;
    } else if (p.kind() == step_kind_ref && !f(uint32_t(p.int_value()))) {
      return false;
    }
  }
  return true;
}

bool refers_to_unsettled(Prepared_Objects& a, const Step_Entity* record) {
  return !each_reference(record->params, record->param_count, [&a](uint32_t id) {
    const uint8_t s = state_of(a, id);
    return s != pending && s != being_made;
  });
}

// Makes the record's object when nothing it refers to waits; false when it has to wait. A record
// the build's thread claimed first is its own.
bool make_one(Prepared_Objects& a, uint32_t id, int depth, int& budget) {
  const Step_Entity* record = step_store_get(id);
  // What it refers to is made first, depth first as the build asks: a round leaves whole shapes
  // behind it, not one level of every shape of the model, and the build's thread, going through
  // the file in the same order, finds them made. A record a worker is making is waited for in
  // a later round; the budget bounds the detours a cycle in a malformed file would take.
  if (depth < max_rounds)
    each_reference(record->params, record->param_count, [&a, depth, &budget](uint32_t r) {
      if (state_of(a, r) == pending && --budget > 0) make_one(a, r, depth + 1, budget);
      return true;
    });
  if (refers_to_unsettled(a, record)) return false;
  if (a.pacing.before_record) a.pacing.before_record(id);
  uint8_t seen = pending;
  if (!state_ref(a, id).compare_exchange_strong(seen, being_made, std::memory_order_acq_rel))
    return true;
  // Made before the rounds began: the build's. (The build's thread writes a slot only once it
  // has claimed the record, so the slot is read here alone.)
  if (slot_ref(a, id).load(std::memory_order_relaxed) != nullptr) {
    state_ref(a, id).store(kept, std::memory_order_release);
    return true;
  }
  Ifc_Node* object = nullptr;
  bool gave_up = false;
  {
    Making_Ahead making(a);
    object = ifc_run_entry(record);
    gave_up = making.gave_up();
    if (making.overreached()) a.overreached.fetch_add(1, std::memory_order_relaxed);
  }
  if (object == nullptr || gave_up) {
    delete object;
    state_ref(a, id).store(not_ahead, std::memory_order_release);
    return true;
  }
  slot_ref(a, id).store(object, std::memory_order_relaxed);
  state_ref(a, id).store(made, std::memory_order_release);
  if (a.pacing.after_made) a.pacing.after_made(id);
  return true;
}

bool make_ahead(Prepared_Objects& a, uint32_t id) {
  int budget = max_detours;
  return make_one(a, id, 0, budget);
}

// Runs `job(first, end, waiting)` over [0, n) in jobs on `threads` threads; returns what the
// jobs left waiting. Jobs not begun when `stop` is set are left out.
template <class Job>
std::vector<uint32_t> run_jobs(size_t n, int threads, Job job,
                               const std::atomic<bool>* stop = nullptr) {
  std::vector<std::vector<uint32_t>> waiting(static_cast<size_t>(threads));
  std::atomic<size_t> next_job{0};
  auto work = [&](std::vector<uint32_t>& left) {
    for (;;) {
      if (stop && stop->load(std::memory_order_relaxed)) return;
      const size_t begin = next_job.fetch_add(records_per_job, std::memory_order_relaxed);
      if (begin >= n) return;
      job(begin, std::min(n, begin + records_per_job), left);
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t) workers.emplace_back(work, std::ref(waiting[size_t(t)]));
  for (std::thread& w : workers) w.join();
  std::vector<uint32_t> all;
  for (const std::vector<uint32_t>& w : waiting) all.insert(all.end(), w.begin(), w.end());
  return all;
}

bool wanted_record(Prepared_Objects& a, const Step_Entity* e) {
  return e && e->type_id >= 0 && e->type_id < ifc_type_count && a.wanted[size_t(e->type_id)];
}

// A record whose type never has an object asks for nothing: what only it refers to is never
// part of the model.
bool asks_for_references(Prepared_Objects& a, const Step_Entity* e) {
  return e && e->type_id >= 0 && e->type_id < ifc_type_count && !a.never_object[size_t(e->type_id)];
}

// Records that could ask for one record are counted up to this; a record asked for so often is
// taken as reachable.
constexpr uint8_t many_askers = 255;

// Calls f(id) for every reference of the record below `count`.
template <class F>
void each_reference_below(const Step_Entity* e, uint32_t count, F&& f) {
  each_reference(e->params, e->param_count, [count, &f](uint32_t r) {
    if (r < count) f(r);
    return true;
  });
}

// Marks as pending the records of the types made ahead that the build can reach. The build starts
// at the records nothing refers to (relationships, the project, styled items), which may ask for
// every record they refer to; beyond them only records with objects ask. So a record is out of
// reach when each record that could ask for it is out of reach: found from the few records that
// nothing can ask for, by counting for every record the records that could.
// Stops early (leaving some records unmarked) when the build is done.
void mark_reachable(Prepared_Objects& a, int threads) {
  const uint32_t count = a.count;
  const std::atomic<bool>* stop = &a.stop;
  auto stopped = [stop] { return stop->load(std::memory_order_relaxed); };
  Huge_Bytes referred(count);  // 1: some record refers to the id
  Huge_Bytes askers(count);    // the records that could ask for the id, up to many_askers
  auto add_asker = [&askers](uint32_t id) {
    std::atomic_ref<uint8_t> n(askers[id]);
    uint8_t seen = n.load(std::memory_order_relaxed);
    while (seen < many_askers &&
           !n.compare_exchange_weak(seen, uint8_t(seen + 1), std::memory_order_relaxed)) {
    }
  };
  auto is_referred = [&referred](uint32_t id) {
    return std::atomic_ref<uint8_t>(referred[id]).load(std::memory_order_relaxed) != 0;
  };
  run_jobs(
      count, threads,
      [&](size_t first, size_t end, std::vector<uint32_t>&) {
        for (size_t id = std::max<size_t>(first, 1); id < end; ++id) {
          const Step_Entity* e = step_store_get(uint32_t(id));
          if (!e) continue;
          const bool asks = asks_for_references(a, e);
          each_reference_below(e, count, [&](uint32_t r) {
            std::atomic_ref<uint8_t>(referred[r]).store(1, std::memory_order_relaxed);
            if (asks) add_asker(r);
          });
        }
      },
      stop);
  // The starting records without objects ask as well (the relationship pass's records), and the
  // records that nobody could ask for are out of reach.
  run_jobs(
      count, threads,
      [&](size_t first, size_t end, std::vector<uint32_t>&) {
        for (size_t id = std::max<size_t>(first, 1); id < end; ++id) {
          if (is_referred(uint32_t(id))) continue;
          const Step_Entity* e = step_store_get(uint32_t(id));
          if (e && !asks_for_references(a, e)) each_reference_below(e, count, add_asker);
        }
      },
      stop);
  std::vector<uint32_t> out_of_reach = run_jobs(
      count, threads,
      [&](size_t first, size_t end, std::vector<uint32_t>& out) {
        for (size_t id = std::max<size_t>(first, 1); id < end; ++id)
          if (is_referred(uint32_t(id)) && askers[id] == 0) out.push_back(uint32_t(id));
      },
      stop);
  // What only records out of reach could ask for is out of reach too.
  for (size_t k = 0; k < out_of_reach.size(); ++k) {
    if (k % records_per_job == 0 && stopped()) return;
    const Step_Entity* e = step_store_get(out_of_reach[k]);
    if (!asks_for_references(a, e)) continue;
    each_reference_below(e, count, [&](uint32_t r) {
      uint8_t& n = askers[r];
      if (n != 0 && n != many_askers && --n == 0) out_of_reach.push_back(r);
    });
  }
  // A record the build's thread has claimed meanwhile (kept) stays its own.
  run_jobs(
      count, threads,
      [&](size_t first, size_t end, std::vector<uint32_t>&) {
        for (size_t id = std::max<size_t>(first, 1); id < end; ++id) {
          if ((askers[id] != 0 || referred[id] == 0) &&
              wanted_record(a, step_store_get(uint32_t(id)))) {
            uint8_t seen = not_ahead;
            state_ref(a, uint32_t(id))
                .compare_exchange_strong(seen, pending, std::memory_order_relaxed);
          }
        }
      },
      stop);
}

// The rounds: the first goes over all ids, the later ones over what waited. Jobs stop being
// taken once the build is done.
void run_rounds(Prepared_Objects& a, int threads) {
  std::vector<uint32_t> ids = run_jobs(
      a.count, threads,
      [&a](size_t first, size_t end, std::vector<uint32_t>& left) {
        for (size_t id = std::max<size_t>(first, 1); id < end; ++id)
          if (state_of(a, uint32_t(id)) == pending && !make_ahead(a, uint32_t(id)))
            left.push_back(uint32_t(id));
      },
      &a.stop);
  for (int round = 1; round < max_rounds && !ids.empty(); ++round) {
    std::vector<uint32_t> waiting = run_jobs(
        ids.size(), threads,
        [&a, &ids](size_t first, size_t end, std::vector<uint32_t>& left) {
          for (size_t k = first; k < end; ++k)
            if (!make_ahead(a, ids[k])) left.push_back(ids[k]);
        },
        &a.stop);
    // No progress: the rest refer to each other (a cycle in a malformed file).
    const bool stuck = waiting.size() == ids.size();
    ids = std::move(waiting);
    if (stuck) break;
  }
  // What waits still is the build thread's to make (so is whatever a stop left pending: the
  // build's thread claims such a record when it asks for it).
  for (uint32_t id : ids) {
    uint8_t seen = pending;
    state_ref(a, id).compare_exchange_strong(seen, not_ahead, std::memory_order_relaxed);
  }
}

// Marks, then runs the rounds (none when the build stopped them meanwhile).
void mark_and_run_rounds(Prepared_Objects& a, int threads) {
  if (a.pacing.before_marking) a.pacing.before_marking();
  mark_reachable(a, threads);
  uint64_t marked = 0;
  for (uint32_t id = 1; id < a.count; ++id)
    marked += state_ref(a, id).load(std::memory_order_relaxed) == pending;
  a.stats.marked = marked;
  a.marking.store(false, std::memory_order_release);
  a.marking.notify_all();
  if (!a.stop.load(std::memory_order_relaxed)) run_rounds(a, threads);
}

// Stops the rounds where they are and waits for their threads.
void finish_rounds(Prepared_Objects& a) {
  a.stop.store(true, std::memory_order_relaxed);
  if (a.rounds.joinable()) a.rounds.join();
}

}  // namespace

// The tree build uses as many threads as the geometry run after it.
int default_tree_threads() { return default_geometry_workers(); }

Prepared_Objects_Session::Prepared_Objects_Session(int threads,
                                                   const Prepared_Objects_Pacing& pacing,
                                                   Prepared_Objects_Stats* report)
    : report_(report) {
  if (report_) *report_ = Prepared_Objects_Stats{};
  prepared_refuse_second_session();
  Ifc_Context& context = ifc_context();
  Dptr_vct<Ifc_Node*>* table = context.objects;
  const uint32_t count = step_store_count();
  if (threads < 2 || table == nullptr || table->count() < count) return;

  state_ = std::make_unique<Prepared_Objects>();
  Prepared_Objects& a = *state_;
  prepared_hand_to_factory(a);
  // The workers take their slots in batches; the build's thread meeting them at the pools' locks
  // for every object would wait for them there.
  slot_pool_batch_here(true);
  a.count = count;
  a.table = table;
  a.state = Huge_Bytes(count);
  a.pacing = pacing;
  a.stats.threads = threads;
  // Properties skipped have no object: none to make.
  const bool properties = !context.dont_read_properties;
  for (int32_t t = 0; t < ifc_type_count; ++t) {
    a.wanted[size_t(t)] = ifc_type_made_ahead(t) && (properties || !ifc_type_is_property(t));
    a.never_object[size_t(t)] = ifc_type_never_has_object(t);
  }

  // Which records wait for a round: those of the types above that the build can reach (a
  // worker leaves the objects made before, the project's own, as they are).
  a.marking.store(true, std::memory_order_relaxed);
  if (a.pacing.rounds_before_build) {
    mark_and_run_rounds(a, threads);
    return;
  }
  // The build's thread works beside the marking and the rounds: one thread fewer for them.
  const int round_threads = threads - 1;
  a.rounds_running.store(true, std::memory_order_relaxed);
  try {
    a.rounds = std::thread([&a, round_threads] {
      mark_and_run_rounds(a, round_threads);
      a.rounds_running.store(false, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the rounds run before the build instead.
    mark_and_run_rounds(a, round_threads);
    a.rounds_running.store(false, std::memory_order_release);
  }
  if (a.pacing.build_after_marking) a.marking.wait(true, std::memory_order_acquire);
}

Prepared_Objects_Session::~Prepared_Objects_Session() {
  if (!state_) return;
  Prepared_Objects& a = *state_;
  finish_rounds(a);
  for (uint32_t id = 1; id < a.count; ++id) {
    const uint8_t s = a.state[id];
    if (s == made || s == taken) ++a.stats.made;
    if (s == taken) ++a.stats.taken;
    if (s != made) continue;
    // Never asked for: not part of the model.
    delete (*a.table)[id];
    (*a.table)[id] = nullptr;
  }
  a.stats.made += a.refused_objects.size();
  for (Ifc_Node* object : a.refused_objects) delete object;
  a.stats.overreached = a.overreached.load(std::memory_order_relaxed);
  // The workers' heaps hold the freed objects' memory, and the main heap what the read freed
  // and the workers did not reuse: both go back to the system before the geometry needs more.
  slot_pool_batch_here(false);
  malloc_trim(0);
  if (report_) *report_ = a.stats;
  prepared_take_from_factory(a);
}

bool prepared_rounds_running(const Prepared_Objects& a) {
  return a.rounds_running.load(std::memory_order_acquire);
}

void prepared_before_table_growth() {
  if (Prepared_Objects* a = prepared_session()) finish_rounds(*a);
}

Ifc_Node* Making_Ahead::request(const Step_Entity* record) {
  if (record == nullptr) return nullptr;
  if (record->type_id < 0 || record->type_id >= ifc_type_count) return nullptr;
  Prepared_Objects& a = session_;
  if (a.never_object[size_t(record->type_id)]) return nullptr;
  // A taken object stays what it was made as; a refused one gives no object here.
  const uint8_t s = state_of(a, record->new_id);
  if (s == made || s == taken) {
    if (Ifc_Node* object = slot_ref(a, record->new_id).load(std::memory_order_acquire))
      return object;
  }
  gave_up_ = true;
  return nullptr;
}

const char16_t* Making_Ahead::intern(const char16_t* text) {
  return prepared_intern(session_, text);
}

Ifc_Context& Making_Ahead::overreach() {
  gave_up_ = true;
  if (!blank_) blank_.emplace();
  return *blank_;
}

const char16_t* prepared_intern(Prepared_Objects& a, const char16_t* text) {
  if (text == nullptr || text[0] == 0) return Ifc_Strings::empty_text();
  Ifc_Strings* pool = ifc_current_strings();
  if (pool == nullptr) return Ifc_Strings::empty_text();
  const std::u16string_view view(text);
  const uint64_t hash = Ifc_Strings::hash_of(view);
  std::lock_guard<std::mutex> held(a.intern_lock);
  return pool->intern_with_hash(view, hash);
}

Ifc_Node* prepared_claim(Prepared_Objects& a, uint32_t id) {
  if (id >= a.count) return nullptr;
  std::atomic_ref<uint8_t> state = state_ref(a, id);
  uint8_t seen = state.load(std::memory_order_acquire);
  for (;;) {
    if (seen == made) return *a.table->at(id);
    if (seen == not_ahead) {
      // Unmarked: kept from the marking while it runs, final once it is done.
      if (!a.marking.load(std::memory_order_acquire)) return nullptr;
      if (state.compare_exchange_weak(seen, kept, std::memory_order_acq_rel)) {
        ++a.stats.kept;
        return nullptr;
      }
      continue;
    }
    if (seen == pending) {
      // Claimed: no worker makes it any more.
      if (state.compare_exchange_weak(seen, not_ahead, std::memory_order_acq_rel)) {
        ++a.stats.claimed;
        return nullptr;
      }
      continue;
    }
    if (seen != being_made) return nullptr;  // kept, taken or refused
    // A worker makes it now: a construction of one record, short.
    std::this_thread::yield();
    seen = state.load(std::memory_order_acquire);
  }
}

bool prepared_was_taken(uint32_t id) {
  Prepared_Objects* a = prepared_session();
  return a == nullptr || state_of(*a, id) != refused;
}

bool prepared_each_made_reference(Prepared_Objects& a, const Step_Entity* record,
                                  bool (*ask)(uint32_t id)) {
  return each_reference(record->params, record->param_count,
                        [&a, ask](uint32_t id) { return state_of(a, id) < made || ask(id); });
}

void prepared_settle(Prepared_Objects& a, uint32_t id, bool was_taken) {
  if (was_taken) {
    state_ref(a, id).store(taken, std::memory_order_release);
    return;
  }
  state_ref(a, id).store(refused, std::memory_order_release);
  a.refused_objects.push_back(*a.table->at(id));
  slot_ref(a, id).store(nullptr, std::memory_order_relaxed);
}

void prepared_register(Prepared_Objects& a, Ifc_Node* object) {
  const uint32_t id = object->id();
  if (id < a.count)
    slot_ref(a, id).store(object, std::memory_order_release);
  else
    register_object(object);
}
