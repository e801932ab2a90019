#pragma once
// A switch for the end-to-end tests where no screen reader reaches the program (Windows,
// under wine): `--test-dump <file>` writes, when the program ends normally (the event
// loop's aboutToQuit), one JSON object per line:
//   - every top-level window and every widget in it: its window, object name, class,
//     accessible name, place in its window, visibility, text (line edits, labels,
//     buttons; the caption and address of the program's links) and how many mouse
//     presses it received (double clicks included);
//   - every message box shown during the run, with its title and text, in order;
//   - the way the main window sends synthetic clicks (desktop/clickinjector.h).
// Without the switch nothing is done.

class QApplication;

namespace talviren {

// Reads the switch from the application's arguments (a switch with no file is ignored).
void dumpWidgetsOnQuit(QApplication& app);

} // namespace talviren
