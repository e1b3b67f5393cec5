#pragma once
// The program's resources (app/resources/app.qrc) are compiled into the app library, which
// nothing else references: whatever program needs them registers them, once.
void register_app_resources();

// What ties the application's windows to the installed program: its icon (shown by the main
// window, the compare window and every dialog, none of which sets its own) and the name of its
// desktop entry, "corvane-view". Needs the application object.
void set_program_identity();
