// Paces what a scan shows: a frame is due every 33 ms, and the scan writes its texts into the
// window only then, so that neither its pumping nor its own repaints turn into repainting.
#pragma once

#include <QElapsedTimer>

class QWidget;

class ScanFrames {
  public:
    explicit ScanFrames(QWidget& window) : window_(window) {}

    // A scan begins: its first frame is due one frame from now.
    void Begin();
    // The last frame is one frame old: the scan may show its progress, and Tick paints it.
    bool Due() const { return lastFrame_.isValid() && lastFrame_.elapsed() >= kFrameMs; }
    // When a frame is due, paints what changed in the window since the last one, at once.
    void Tick();
    // The scan is over: no frame is due any more.
    void End();
    // Lays out and paints the whole window at once, without handling any input.
    void PaintNow();

  private:
    static constexpr qint64 kFrameMs = 33;

    // Controls post their layout requests (the grid's scroll bar after new rows): they are
    // carried out before painting, as the event loop would.
    static void LayOut();

    QWidget& window_;
    QElapsedTimer lastFrame_;
};

// Paces a window's frames for as long as a scan runs, however it ends.
class ScanFramesScope {
  public:
    explicit ScanFramesScope(ScanFrames& frames) : frames_(frames) { frames_.Begin(); }
    ~ScanFramesScope() { frames_.End(); }
    ScanFramesScope(const ScanFramesScope&) = delete;
    ScanFramesScope& operator=(const ScanFramesScope&) = delete;

  private:
    ScanFrames& frames_;
};
