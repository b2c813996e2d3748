// The program as a window: the platform, the application title, the main window with its
// About box, and the event loop until the window closes.
#pragma once

// Returns the exit code; 1 with one line on standard error when no window can be opened.
int RunWindow(int& argc, char** argv);
