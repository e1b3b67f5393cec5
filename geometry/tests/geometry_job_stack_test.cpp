// The bounded job stack of the geometry run's worker stages, driven by a producer and several
// workers at once (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "run/geometry_job_stack.h"

namespace {

// Every job pushed is popped exactly once, also when the producer fills the stack many times
// over and waits for room; the walked counts the workers report all arrive.
TEST(GeometryJobStack, EveryJobIsTakenOnceThroughManyRefills) {
  constexpr int jobs_total = 7 * Geometry_Job_Stack<int>::capacity + 123;
  std::vector<int> jobs(jobs_total);
  std::vector<int*> pointers;
  for (int i = 0; i < jobs_total; ++i) {
    jobs[size_t(i)] = i;
    pointers.push_back(&jobs[size_t(i)]);
  }

  Geometry_Job_Stack<int> stack;
  stack.open();
  std::vector<int> taken[3];
  std::vector<std::thread> workers;
  for (auto& mine : taken)
    workers.emplace_back([&stack, &mine] {
      int64_t walked = 0;
      while (int* job = stack.pop(walked)) {
        mine.push_back(*job);
        walked = 2;
      }
    });
  // Single pushes first, then runs that overflow the stack.
  for (int i = 0; i < 1500; ++i) stack.push(pointers[size_t(i)]);
  for (int i = 1500; i < jobs_total; i += 700)
    stack.push_all(&pointers[size_t(i)], size_t(std::min(700, jobs_total - i)));
  stack.finish();
  for (std::thread& t : workers) t.join();

  std::vector<int> all;
  for (const auto& mine : taken) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, jobs);
  // Each worker reports 2 per job with its next pop, the last one with the pop that ends it.
  EXPECT_EQ(stack.take_walked(), 2 * int64_t(jobs_total));
  stack.close();
}

}  // namespace
