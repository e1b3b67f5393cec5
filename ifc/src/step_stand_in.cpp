/*
 * Supplies the record, store, renumbering and text functions from one static state object. Strings
 * are pooled and records live in a deque, so the pointers handed out stay valid as both grow,
 * until release_step_entities() clears them. The store only points at records. Renumbering and
 * store writes each take their own lock, while the remaining functions take none and must not
 * overlap with writers.
 */
#include "step_stand_in.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "buffered_file.h"

namespace {

struct Stand_In_State {
  std::unordered_set<std::u16string> pool;
  std::deque<Step_Entity> records;
  std::vector<Step_Entity*> store;
  std::mutex store_lock;
  std::mutex renumber_lock;
  std::unordered_map<std::uint32_t, std::uint32_t> renumber;
  std::uint32_t counter = 0;
};

Stand_In_State& state() {
  static Stand_In_State s;
  return s;
}

std::uint32_t renumber(std::uint32_t file_id) {
  std::lock_guard<std::mutex> guard(state().renumber_lock);
  // The counter advances only when the id is new, so ids are dense and start at 1.
  auto [it, added] = state().renumber.try_emplace(file_id, state().counter + 1);
  if (added) ++state().counter;
  return it->second;
}

}  // namespace

const char16_t* step_decode_string(Ifc_Buffered_File& input) {
  std::u16string text;
  while (!input.ended() || input.has_bytes()) {
    const int b = input.get_char();
    // A zero byte in the content is kept; only a zero with the input ended stops the string.
    if (b == 0 && input.ended()) break;
    if (b == '\'') {
      const int next = input.get_char();
      // A doubled quote stands for one: it''s'; yields it's, and the semicolon is pushed back.
      if (next != '\'') {
        input.push_back(next);
        break;
      }
    }
    text.push_back(static_cast<char16_t>(b));
  }
  return state().pool.insert(std::move(text)).first->c_str();
}

Step_Entity* step_entity_new() { return &state().records.emplace_back(); }

bool step_parse_record_text(const std::string& text, Step_Entity* entity) {
  std::uint64_t id = 0;
  std::size_t i = 0;
  // Stopping at 2^31 keeps the 64-bit id from overflowing on long digit runs. "2147483647=" is
  // accepted, "2147483648=" is refused.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && id < (1u << 31))
    id = id * 10 + static_cast<unsigned>(text[i++] - '0');
  if (i == 0 || id >= (1u << 31) || i >= text.size() || text[i] != '=') return false;
  entity->file_id = static_cast<std::uint32_t>(id);
  entity->new_id = renumber(entity->file_id);
  return true;
}

void step_store_set(std::uint32_t id, Step_Entity* entity) {
  std::lock_guard<std::mutex> guard(state().store_lock);
  auto& store = state().store;
  if (store.size() <= id) store.resize(id + 1);
  store[id] = entity;
}

void step_id_renumber_init() {
  state().renumber.clear();
  state().counter = 0;
}

// The counter is kept, so later ids continue from it.
void step_id_renumber_free() { state().renumber.clear(); }

std::size_t step_store_count() { return state().store.size(); }
Step_Entity* step_store_at(std::size_t id) {
  return id < state().store.size() ? state().store[id] : nullptr;
}

void release_step_entities() {
  state().store.clear();
  state().records.clear();
  state().pool.clear();
}
