#include "DisplayGuard.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Qt's message handler is a plain function, so what it holds back lies here, behind a lock: a
// thread of Qt's own (its display connection's) may log while the guard goes.
struct HeldMessages {
    std::mutex Lock;
    bool Holding = false;
    std::vector<std::pair<QtMsgType, QString>> Messages;
};

HeldMessages& Held() {
    static HeldMessages held;
    return held;
}

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

DisplayGuard::DisplayGuard() {
    {
        const std::lock_guard lock(Held().Lock);
        Held().Holding = true;
    }
    previous_ = qInstallMessageHandler(&DisplayGuard::Handle);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previous_);
    std::vector<std::pair<QtMsgType, QString>> held;
    {
        const std::lock_guard lock(Held().Lock);
        Held().Holding = false;
        held.swap(Held().Messages);
    }
    const QMessageLogContext context;
    for (const auto& [type, text] : held) {
        if (previous_ != nullptr)
            previous_(type, context, text);
        else
            qt_message_output(type, context, text);
    }
}

void DisplayGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal message while the application object starts is the platform's.
        const std::string line =
            NoDisplayText(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    {
        const std::lock_guard lock(Held().Lock);
        if (Held().Holding) {
            Held().Messages.emplace_back(type, text);
            return;
        }
    }
    // Begun as the guard went: the handler it gave back takes the message.
    qt_message_output(type, context, text);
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
