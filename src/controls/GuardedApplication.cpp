#include "GuardedApplication.h"

GuardedApplication::GuardedApplication(int& argc, char** argv, const QString& title)
    : QApplication(argc, argv), services_(std::make_unique<ApplicationServices>(title)) {}

GuardedApplication::~GuardedApplication() = default;

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    services_->Run([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
