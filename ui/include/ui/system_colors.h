#pragma once
// The system-colour table filled from the application palette, at start-up and whenever the
// palette changes: face from Button, shadow from Dark, highlight from Light, dark shadow from
// Shadow, window from Base, window text from Text, selection and active caption from Highlight;
// the other entries keep their classic values.

class QPalette;

void read_system_colors(const QPalette& palette);
// Reads the application palette now and again on every palette change (main thread, after the
// QApplication exists; calling it again does nothing more).
void track_system_colors();
