#pragma once
// Names of the program's own functions for the call stack of a report. The program exports only
// the plug-in interface, so its dynamic symbols name none of its own frames; the symbol table
// kept in the binary does. It is mapped when the reporter is installed and only read afterwards,
// so the signal path can use it.

namespace crash {

// Maps the running program's symbol table; false when the binary has none (stripped) or cannot
// be read. The first success holds for the life of the process.
bool prepare_symbols();

// Writes one line per frame: "program(function+0xoffset)[0xaddress]" for the program's own
// functions, other frames as backtrace_symbols_fd writes them. Every frame but exact_frame is a
// return address and is looked up one byte back (a call may be a function's last instruction);
// exact_frame (-1: none) is the interrupted instruction itself. Async-signal-safe.
void write_frames(int fd, void* const* frames, int count, int exact_frame);

}  // namespace crash
