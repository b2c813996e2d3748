#include "ScanFrames.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <ctime>

std::int64_t ScanFrames::NowMs() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
#else
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

void ScanFrames::Begin() {
    lastFrameMs_ = NowMs();
    entriesToLook_ = 0;
}

bool ScanFrames::DueAtEntry(bool folder) {
    const bool look = entriesToLook_ == 0;
    entriesToLook_ = folder ? 0 : (look ? kEntriesPerLook : entriesToLook_) - 1;
    return look && Due();
}

void ScanFrames::Tick() {
    if (!Due()) return;
    // Paints what is pending, and only that, as a window's immediate update does: no input is
    // handled, and the controls that did not change are not drawn again.
    LayOut();
    QCoreApplication::sendPostedEvents(&window_, QEvent::UpdateRequest);
    lastFrameMs_ = NowMs();
}

void ScanFrames::End() {
    lastFrameMs_ = kNoFrame;
}

void ScanFrames::PaintNow() {
    LayOut();
    window_.repaint();
}

void ScanFrames::LayOut() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
