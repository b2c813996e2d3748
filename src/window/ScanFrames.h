// Holds back the painting of a window while a scan pumps its events once per folder, and lets
// it through at most once a frame, so that the pumping does not turn into repainting.
#pragma once

#include <QElapsedTimer>

class QWidget;

class ScanFrames {
  public:
    explicit ScanFrames(QWidget& window) : window_(window) {}

    // From now on what changes in the window reaches the screen only with a frame.
    void Hold();
    // The last frame is one frame old: the next Tick paints.
    bool Due() const { return lastFrame_.isValid() && lastFrame_.elapsed() >= kFrameMs; }
    // Paints the window now when the last frame is one frame old.
    void Tick();
    // Painting goes on as usual; what changed since the last frame is painted with the next
    // pass of the event loop.
    void Release();

  private:
    static constexpr qint64 kFrameMs = 33;

    QWidget& window_;
    QElapsedTimer lastFrame_;
};

// Holds a window's frames for as long as a scan runs, however it ends.
class ScanFramesScope {
  public:
    explicit ScanFramesScope(ScanFrames& frames) : frames_(frames) { frames_.Hold(); }
    ~ScanFramesScope() { frames_.Release(); }
    ScanFramesScope(const ScanFramesScope&) = delete;
    ScanFramesScope& operator=(const ScanFramesScope&) = delete;

  private:
    ScanFrames& frames_;
};
