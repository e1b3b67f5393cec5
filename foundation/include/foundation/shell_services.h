#pragma once
// Process-wide services of the application shell that lower layers ask for: the program's
// command-line arguments, the name of the file opened last, and the application message hook.
// They live here (Qt-free) so that any layer can use them; tests set them through the same calls.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Keeps the program's arguments as given at start-up (argv[0], the program path, included).
// Call once from main(); tests call it with their own argument lists.
void set_command_line(int argc, const char* const* argv);
void set_command_line(std::vector<std::string> arguments);

// The arguments kept by set_command_line, argv[0] first; empty before the first call.
const std::vector<std::string>& command_line_arguments();

// True when one of the arguments after the program path equals `switch_text` exactly
// (case-sensitive). A null text, or no kept arguments, gives false.
bool is_command_line_switch(const char* switch_text);

// File-name part (no folder) of the model opened last; shown in the project's "FileName" row.
// The open and add-files commands set it; adding a revision leaves it.
std::u16string& current_file_name();

// The application's message hook: answers whether a message was handled. The installed
// default handles nothing, so a forwarded Insert key (5032) stays with the control and the
// insert-mode query (5028) of new forms is left unanswered.
using Application_Message_Hook = std::function<bool(int message, intptr_t wparam, intptr_t lparam)>;
void set_application_message_hook(Application_Message_Hook hook);
bool application_on_message(int message, intptr_t wparam, intptr_t lparam);

// Back to the start-up state: no arguments, empty file name, default hook.
void reset_shell_services();
