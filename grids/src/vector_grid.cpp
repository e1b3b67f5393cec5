// Ost_vector_grid: rows from the application's vector, filtered and sorted in place.

#include "grids/ost_vector_grid.h"

// The base class is set up first; set_vector then attaches the rows and asks for a redraw.
void Ost_vector_grid::init_grid(const INIT_GRID& init, std::span<const GRID_COLUMN> columns,
                                Dptr_vct<void*>* vector) {
  Ost_column_grid::init_grid(init, columns);
  set_vector(vector);
}

void Ost_vector_grid::init_grid(const INIT_GRID& init, Dptr_vct<void*>* vector) {
  Ost_column_grid::init_grid(init, false);
  set_vector(vector);
}

// Keeps only the pointer, so the grid shows the caller's own vector; null leaves the fixed and
// additional rows alone.
void Ost_vector_grid::set_vector(Dptr_vct<void*>* vector) {
  vector_ = vector;
  ForceRedraw(true);
}

// Rebuilds the row list: with 1 fixed row, 5 items of which OnItemCount hides 2, and 1 additional
// row, it returns 1 + 3 + 1 = 5.
int Ost_vector_grid::countGridRows() {
  std::vector<void*>& list = items();
  const size_t fixed = static_cast<size_t>(FixedRows());
  const size_t additional = static_cast<size_t>(std::max(AdditionalsRows, 0));
  list.assign(fixed, nullptr);
  if (vector_ != nullptr) {
    list.reserve(fixed + vector_->count() + additional);
    for (void* item : *vector_) {
      bool show = true;
      if (OnItemCount) OnItemCount(this, item, show);
      if (show) list.push_back(item);
    }
  }
  list.resize(list.size() + additional, nullptr);
  return static_cast<int>(list.size());
}

int Ost_vector_grid::compare_slots(void* const* a, void* const* b) { return compare_items(*a, *b); }

void Ost_vector_grid::sort() {
  Ost_common_grid::sort();
  // Reorders the application's vector itself; items() takes the new order when countGridRows next
  // runs.
  if (vector_ != nullptr && can_sort()) vector_->sort(&Ost_vector_grid::compare_slots);
}
