#pragma once
// Huge-page blocks faulted in ahead of use. Writing a fresh huge page first costs the writer the
// zeroing of 2 MiB; while a large model is read, a small background thread takes that cost off
// the threads that fill the arenas: it keeps a few blocks of huge_page_size bytes mapped and
// written, and huge_block_map hands them out while it runs. The CPU time only moves to the
// background thread; reading threads no longer wait for fresh pages.

#include <cstddef>

// Starts `fillers` background threads, which keep up to `ready_count` blocks waiting. Calls nest:
// the threads run until as many ready_blocks_stop() calls have been made (the first call's
// figures hold).
void ready_blocks_start(std::size_t ready_count, int fillers = 1);

// Ends the background threads (after the last start's stop) and unmaps every block not taken.
void ready_blocks_stop();

// A waiting block of huge_page_size bytes, zero-filled and already written, or null when none is
// waiting (the thread is not running or has not caught up). The caller owns it and gives it back
// with huge_block_unmap(block, huge_page_size). Safe on any thread.
void* ready_block_take();

// Blocks waiting now (for tests).
std::size_t ready_blocks_waiting();

// Keeps the background threads running for the life of the object.
class Ready_Blocks_Session {
 public:
  explicit Ready_Blocks_Session(std::size_t ready_count, int fillers = 1) {
    ready_blocks_start(ready_count, fillers);
  }
  ~Ready_Blocks_Session() { ready_blocks_stop(); }
  Ready_Blocks_Session(const Ready_Blocks_Session&) = delete;
  Ready_Blocks_Session& operator=(const Ready_Blocks_Session&) = delete;
};
