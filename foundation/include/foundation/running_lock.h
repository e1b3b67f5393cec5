#pragma once
// The sign to installers that the program runs: every instance holds a shared lock on the file
// "corvane-view_is_running" in $XDG_RUNTIME_DIR (else $TMPDIR, else /tmp) for its whole life. An
// installer's exclusive, non-blocking test (program_instance_running) fails while any instance
// holds it. The program never waits on the lock; a lock that cannot be taken stops nothing.
#include <string>

inline constexpr char k_running_lock_name[] = "corvane-view_is_running";

// The path of the lock file; empty when no absolute folder is known.
std::string running_lock_path();

// Takes the process's shared lock (once; a second call keeps the first lock). False when another
// instance already held it, or when the lock could not be taken at all; true otherwise.
bool create_running_mutex();

// Gives the process's lock up (the plug-in updater does before it runs an installer).
void release_running_mutex();

// True while any process (this one included) holds the lock: the installer's test.
bool program_instance_running();
