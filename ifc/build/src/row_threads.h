#pragma once
// Work of the generated rows that no order can change (sorting separate child lists, reading
// objects without writing them) spread over the machine's threads; the calling thread takes
// part. Whatever creates objects or texts stays on the calling thread, in its one order.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

class Ifc_Tree_Node;

// 0 asks for the machine's hardware threads.
inline int row_threads(int asked) {
  if (asked > 0) return asked;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Calls f(first, end) over [0, n) in blocks of `block` indices on up to `threads` threads.
template <class F>
void run_row_blocks(size_t n, size_t block, int threads, F f) {
  if (n == 0) return;
  block = std::max<size_t>(block, 1);
  const size_t blocks = (n + block - 1) / block;
  const size_t helpers = std::min(blocks, static_cast<size_t>(std::max(threads, 1))) - 1;
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (;;) {
      const size_t first = next.fetch_add(block, std::memory_order_relaxed);
      if (first >= n) return;
      f(first, std::min(n, first + block));
    }
  };
  std::vector<std::thread> others;
  others.reserve(helpers);
  for (size_t t = 0; t < helpers; ++t) {
    try {
      others.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the calling thread's share grows
    }
  }
  work();
  for (std::thread& t : others) t.join();
}

// Sorts each node's subtree by name (compare_names_nocase) on up to `threads` threads, a batch
// of nodes at a time and the last batch when it goes. The nodes must not lie in one another's
// subtrees. A batch is small enough to come from the heap: a mapping of its own, once given
// back, would make the allocator keep far larger blocks on its heap, and the load's peak grow.
class Name_Sorts {
 public:
  explicit Name_Sorts(int threads) : threads_(threads) { nodes_.reserve(batch); }
  ~Name_Sorts() { sort(); }
  Name_Sorts(const Name_Sorts&) = delete;
  Name_Sorts& operator=(const Name_Sorts&) = delete;

  void add(Ifc_Tree_Node* node) {
    nodes_.push_back(node);
    if (nodes_.size() == batch) sort();
  }

 private:
  static constexpr size_t batch = 8192;
  void sort();

  int threads_;
  std::vector<Ifc_Tree_Node*> nodes_;
};
