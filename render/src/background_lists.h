#pragma once
// The display lists of one model that the list workers compile between paints: from the attach
// of a large model, or from the end of a loading model's geometry on, until its first opaque
// pass takes them. Meanwhile the workers hold the model's meshes; the model's mesh gate asks
// for them back before they change or go.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "ifc/mesh_gate.h"

class Display_List_Workers;
class Ifc_Product;
class Ifc_Tree;

class Background_Lists final : private Mesh_Gate::Holder {
 public:
  // `make_current` makes a context of the view's share group current: the lists no product
  // took are deleted in it.
  explicit Background_Lists(std::function<bool()> make_current);
  ~Background_Lists();
  Background_Lists(const Background_Lists&) = delete;
  Background_Lists& operator=(const Background_Lists&) = delete;

  // The workers, these lists' and the paints' (made on the first call; main thread, the view's
  // context current).
  Display_List_Workers& workers();
  int threads() const;
  size_t handed_over() const;
  // Hands the workers the stale meshes of the model's products, when they weigh enough that
  // the workers pay; those of another model they had go first. Meshes given already are not
  // given again.
  void start(Ifc_Tree& model, const std::vector<Ifc_Product*>& products);
  // The workers were given the model's meshes and still hold them.
  bool holds(const Ifc_Tree* model) const { return model && model_ == model; }
  // Waits for the lists being compiled and deletes those no product took.
  void finish();

 private:
  void let_go() override { finish(); }

  std::function<bool()> make_current_;
  std::unique_ptr<Display_List_Workers> workers_;
  // Whose meshes the workers were given; null when none.
  Ifc_Tree* model_ = nullptr;
};
