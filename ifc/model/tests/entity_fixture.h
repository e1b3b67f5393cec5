#pragma once
// Builds STEP records in the process-wide entity store for entity tests, and a model tree
// whose tables and pool are current.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ifc/current_tree.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_tree.h"

namespace fixture {

struct P {
  Step_Param param{};
  static P unset() { return P{}; }
  static P text(const char16_t* t) {
    P p;
    step_param_set_text(p.param, t);
    return p;
  }
  static P ref(uint32_t id) {
    P p;
    step_param_set(p.param, step_kind_ref, int32_t(id));
    return p;
  }
  static P real(double d) {
    P p;
    step_param_set_real(p.param, d);
    return p;
  }
  static P integer(int32_t v) {
    P p;
    step_param_set(p.param, step_kind_integer, v);
    return p;
  }
};

// Owns the records it adds to the store; clears the store and the context when destroyed.
class Store {
 public:
  Store() {
    ifc_context_reset();
    step_store_reset(step_store_grow_add);
    step_id_renumber_init();
  }
  ~Store() {
    step_store_reset(1);
    ifc_context_reset();
  }

  // A record with new id `id` (file id the same) of the given type and parameters.
  Step_Entity* add(uint32_t id, int32_t type, std::vector<P> params = {}) {
    auto& ps = param_arrays_.emplace_back();
    for (P& p : params) ps.push_back(p.param);
    auto& e = records_.emplace_back(Step_Entity{});
    e.new_id = id;
    e.file_id = id;
    e.type_id = type;
    e.params = ps.data();
    e.param_count = uint32_t(ps.size());
    step_store_set(id, &e);
    return &e;
  }

  // A list parameter of the given elements (kept alive by the store); the word before the
  // elements holds the count of a long list.
  P list(std::vector<P> elements) {
    auto& ps = param_arrays_.emplace_back(1, Step_Param{});
    for (P& p : elements) ps.push_back(p.param);
    P p;
    step_param_set_list(p.param, step_kind_list, ps.data() + 1, uint32_t(elements.size()));
    return p;
  }

  // A list of references to the given ids.
  P refs(const std::vector<uint32_t>& ids) {
    std::vector<P> elements;
    for (uint32_t id : ids) elements.push_back(P::ref(id));
    return list(std::move(elements));
  }

 private:
  std::deque<Step_Entity> records_;
  std::deque<std::vector<Step_Param>> param_arrays_;
};

// A root-class record: GlobalId, owner history, Name, Description (and more unset).
inline std::vector<P> root_params(const char16_t* global_id, const char16_t* name,
                                  size_t total = 8) {
  std::vector<P> v = {P::text(global_id), P::unset(), P::text(name), P::unset()};
  while (v.size() < total) v.push_back(P::unset());
  return v;
}

// A model tree whose tables (sized to the store) and pool are current.
inline std::unique_ptr<Ifc_Tree> current_tree() { return ifc_new_current_tree(); }

}  // namespace fixture
