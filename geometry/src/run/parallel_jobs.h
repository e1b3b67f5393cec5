#pragma once
// The worker pool of the geometry run's stages: jobs 0 .. count-1 are handed out one at a time,
// in index order, to the run's worker threads; the calling (main) thread takes none and reports
// progress meanwhile. Callers order the jobs largest first, so that a large job never starts
// last and leaves one worker running alone at the end; handing out single jobs keeps every
// worker busy until the last jobs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/thread_check.h"
#include "ifc/geometry_run_context.h"

// How often the main thread reports progress while the workers run.
inline constexpr std::chrono::milliseconds job_report_interval{20};

// Runs job(i, worker) for every i on `run.workers` threads (worker indexes 1 .. workers; each
// worker has the run's context as its own, without the progress bar, and is marked a worker). job returns its weight
// in the progress count (nodes walked, items built). Between waits, and once more after the last
// job, the calling thread calls report(done weight); once report answers false no job is handed
// out any more, the jobs under way are finished and the call returns false. True when every job
// ran and no report answered false.
template <class Job, class Report>
bool run_parallel_jobs(size_t count, const Geometry_Run_Context& run, Job&& job, Report&& report) {
  std::atomic<size_t> next{0};
  std::atomic<int64_t> done{0};
  std::atomic<bool> stopped{false};
  std::mutex lock;
  std::condition_variable ended;
  const int worker_count = std::max(run.workers, 1);
  int running = worker_count;

  auto work = [&](int worker) {
    Geometry_Run_Context own = run;
    own.progress = nullptr;  // only the main thread shows progress
    own.edge_buffer = worker;
    const Geometry_Run_Scope in_run(own);
    const Run_Worker_Mark worker_thread;
    while (!stopped.load(std::memory_order_relaxed)) {
      const size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) break;
      done.fetch_add(job(i, worker), std::memory_order_relaxed);
    }
    const std::lock_guard<std::mutex> hold(lock);
    if (--running == 0) ended.notify_one();
  };
  std::vector<std::thread> workers;
  workers.reserve(size_t(worker_count));
  for (int w = 1; w <= worker_count; ++w) workers.emplace_back(work, w);

  // The last report comes after every job ended, with the whole count.
  bool stop = false;
  {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      const bool all_ended =
          ended.wait_for(hold, job_report_interval, [&] { return running == 0; });
      if (!stop) {
        hold.unlock();
        if (!report(done.load(std::memory_order_relaxed))) {
          stop = true;
          stopped.store(true, std::memory_order_relaxed);
        }
        hold.lock();
      }
      if (all_ended) break;
    }
  }
  for (std::thread& t : workers) t.join();
  return !stop;
}
