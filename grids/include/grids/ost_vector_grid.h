#pragma once
// Ost_vector_grid: the elements of an application-owned vector of item pointers as rows, in the
// vector's order, optionally filtered; a header click sorts the vector itself.

#include "foundation/dptr_vct.h"
#include "grids/ost_common_grid.h"

class Ost_vector_grid : public Ost_common_grid {
 public:
  // Asked for every element when rows are counted; false leaves it out.
  using TItemCountEvent = std::function<void(Ost_vector_grid*, void* item, bool& show_item)>;

  explicit Ost_vector_grid(QWidget* parent = nullptr) : Ost_common_grid(parent) {}

  TItemCountEvent OnItemCount;

  void init_grid(const INIT_GRID& init, std::span<const GRID_COLUMN> columns,
                 Dptr_vct<void*>* vector);
  template <size_t N>
  void init_grid(const INIT_GRID& init, const GRID_COLUMN (&columns)[N], Dptr_vct<void*>* vector) {
    init_grid(init, std::span<const GRID_COLUMN>(columns), vector);
  }
  void init_grid(const INIT_GRID& init, Dptr_vct<void*>* vector);
  // Not owned; null shows no data.
  void set_vector(Dptr_vct<void*>* vector);
  Dptr_vct<void*>* vector() const { return vector_; }
  void* get_current_item() const { return getItem(Row()); }

  int countGridRows() override;
  using Ost_common_grid::sort;
  void sort() override;

 private:
  static int compare_slots(void* const* a, void* const* b);

  Dptr_vct<void*>* vector_ = nullptr;
};
