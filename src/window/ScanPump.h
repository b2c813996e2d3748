// Paces the event pump of the full-tree report: its scanners call it at every folder, and it
// lets the application handle the pending window events at most once every few milliseconds.
#pragma once

#include <QElapsedTimer>

#include "traversal/EventPump.h"

// A pump at every folder polls the window system's connection each time, a tenth of a scan's
// time on a warm tree of small folders. A click waits at most kPaceMs longer for its turn,
// far below what a user can tell (a frame is 33 ms), and a folder that takes longer than
// that, such as one of many files, is followed by a pump as before. The first call of a scan
// always pumps, so a click that waited for the scan to begin stops it before its first folder.
class ScanPump : public EventPump {
  public:
    // The least time from one pump to the next.
    static constexpr qint64 kPaceMs = 5;

    explicit ScanPump(EventPump& pump) : pump_(pump) {}

    // A scan begins: its first call handles the pending events.
    void Begin() { lastPump_.invalidate(); }
    void ProcessMessages() override;

  private:
    EventPump& pump_;
    QElapsedTimer lastPump_;
};
