#pragma once
// An object one thread fills and posts to another through Qt's event queue. The queue hands it
// over under Qt's own lock, which ThreadSanitizer cannot see (Qt is not built with it), so without
// these marks every field the poster wrote reads as a race on the receiving side. The poster marks
// the object just before posting it, the receiver before its first read. Both are no-ops outside
// a ThreadSanitizer build.
#include "foundation/sanitizer_build.h"

#if CORVANE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace thread_handoff {

inline void posting(const void* object) {
#if CORVANE_THREAD_SANITIZER
  __tsan_release(const_cast<void*>(object));
#else
  (void)object;
#endif
}

inline void received(const void* object) {
#if CORVANE_THREAD_SANITIZER
  __tsan_acquire(const_cast<void*>(object));
#else
  (void)object;
#endif
}

}  // namespace thread_handoff
