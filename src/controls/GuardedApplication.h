// The program's application object, owning the application services: the last net behind the
// guarded handlers, so that no exception thrown while an event is delivered leaves into Qt.
#pragma once

#include <QApplication>
#include <QString>
#include <memory>

#include "ApplicationServices.h"

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv, const QString& title);
    ~GuardedApplication() override;

    ApplicationServices& Services() { return *services_; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    std::unique_ptr<ApplicationServices> services_;
};
