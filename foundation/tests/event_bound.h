#pragma once
// How long a test waits for an event it expects before it gives up. The wait ends as soon as the
// event is there, so the bound costs a passing test nothing; it is generous because a machine
// loaded several times over its cores (a parallel build, the sanitizers) can take minutes over
// what takes milliseconds on a quiet one.
#include <chrono>

namespace test_support {

inline constexpr int event_bound_ms = 120000;
inline constexpr std::chrono::milliseconds event_bound{event_bound_ms};

}  // namespace test_support
