#pragma once
// CPU seconds the process has used so far, all threads, user and system (for benchmarks: a stage
// that keeps several cores busy shows more CPU than wall seconds).
#include <sys/resource.h>

inline double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
