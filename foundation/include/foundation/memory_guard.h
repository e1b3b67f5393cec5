#pragma once
// The program's one defined way of running out of memory: tell the user, then end with exit code 1.

#include <string>

// Shows the out-of-memory message and ends the process with exit code 1. Safe on any thread:
// it uses only the texts captured by set_out_of_memory_texts and the installed hook.
[[noreturn]] void fatal_out_of_memory();

// Caption and message shown by fatal_out_of_memory; captured at start-up so that a worker
// thread never has to look texts up while it is dying.
void set_out_of_memory_texts(std::u16string caption, std::u16string message);

// The GUI installs a hook that shows a message box (it is called only on the GUI thread);
// without one, or on another thread, the message goes to stderr.
using Out_Of_Memory_Hook = void (*)(const std::u16string& caption, const std::u16string& message);
void set_out_of_memory_hook(Out_Of_Memory_Hook hook);
