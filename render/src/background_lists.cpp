#include "background_lists.h"

#include "display_list_workers.h"
#include "ifc/ifc_tree.h"

Background_Lists::Background_Lists(std::function<bool()> make_current)
    : make_current_(std::move(make_current)) {}

Background_Lists::~Background_Lists() {
  // The owner finishes while its context exists; the workers drop what is left.
  if (model_) model_->mesh_gate().release(*this);
}

Display_List_Workers& Background_Lists::workers() {
  if (!workers_) workers_ = std::make_unique<Display_List_Workers>(display_list_worker_count());
  return *workers_;
}

int Background_Lists::threads() const { return workers_ ? workers_->threads() : 0; }

size_t Background_Lists::handed_over() const { return workers_ ? workers_->handed_over() : 0; }

void Background_Lists::start(Ifc_Tree& model, const std::vector<Ifc_Product*>& products) {
  // The workers hold one model's meshes at a time.
  if (model_ && model_ != &model) finish();
  // A small model's lists are compiled by its first paint faster than workers start.
  if (stale_weight(products, 0, Ahead_Lists::default_least_weight) <
      Ahead_Lists::default_least_weight)
    return;
  if (!queue_stale_lists(workers(), products, model.mesh_gate())) return;
  model_ = &model;
  model.mesh_gate().hold(*this);
}

void Background_Lists::finish() {
  if (!model_) return;
  model_->mesh_gate().release(*this);
  model_ = nullptr;
  make_current_();
  if (workers_) workers_->drain();
}
