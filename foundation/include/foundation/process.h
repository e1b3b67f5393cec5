#pragma once
// Starting other programs. A program is always given as an argument vector (the program
// first, found through PATH when it has no '/'), never as a command line for a shell, so no
// text from outside can change what is run.

#include <string>
#include <vector>

// Starts the program detached (own session, standard input from /dev/null, no inherited file
// descriptors besides standard output and error, the caller's environment and folder) and does
// not wait. True when the process started.
bool run_program(const std::vector<std::u16string>& arguments);

// The same; with wait, waits without a time limit for the process to end and stores its exit
// code in exit_code when given (128 + the signal number for a process ended by a signal).
// False, with exit_code untouched, when the program cannot be started.
bool run_program_wait(const std::vector<std::u16string>& arguments, int* exit_code, bool wait);
