#pragma once
// Connects the core's desktop services (shell_open, is_ctrl_down, is_alt_down) to Qt: allowed
// targets are opened through QDesktopServices, the modifier keys are read from the GUI
// application. Call once after the QGuiApplication exists.

void install_qt_desktop_services();
