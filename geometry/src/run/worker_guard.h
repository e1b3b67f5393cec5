#pragma once
// What a geometry worker does with an exception from its job: allocation failure ends the
// program through fatal_out_of_memory (as on the main thread); anything else abandons that one
// job (its product keeps the meshes it had), since an exception leaving a std::thread would end
// the program without a word.
#include <new>
#include <stdexcept>

#include "foundation/memory_guard.h"

template <class Work>
void run_worker_job(Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory();
  } catch (const std::length_error&) {
    fatal_out_of_memory();
  } catch (...) {
  }
}
