#include "DisplayGuard.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Qt's message handler is a plain function, so it finds the guard here.
DisplayGuard* active = nullptr;

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

DisplayGuard::DisplayGuard() {
    active = this;
    previous_ = qInstallMessageHandler(&DisplayGuard::Handle);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previous_);
    active = nullptr;
    const QMessageLogContext context;
    for (const auto& [type, text] : held_) {
        if (previous_ != nullptr)
            previous_(type, context, text);
        else
            qt_message_output(type, context, text);
    }
}

void DisplayGuard::Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal message while the application object starts is the platform's.
        const std::string line =
            NoDisplayText(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> lock(active->heldLock_);
    active->held_.emplace_back(type, text);
}

std::string NoDisplayText(const char* display, const char* waylandDisplay) {
    std::string line = "brackenfell: cannot open a window: ";
    if (!IsSet(display) && !IsSet(waylandDisplay)) {
        line += "no display (set DISPLAY or WAYLAND_DISPLAY)";
    } else {
        line += "no display answers at";
        if (IsSet(display)) line += std::string(" DISPLAY=") + display;
        if (IsSet(display) && IsSet(waylandDisplay)) line += " or";
        if (IsSet(waylandDisplay)) line += std::string(" WAYLAND_DISPLAY=") + waylandDisplay;
    }
    return line + "\n";
}
