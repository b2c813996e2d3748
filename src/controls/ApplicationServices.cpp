#include "ApplicationServices.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QThread>
#include <stdexcept>

#include "platform/FileSystem.h"

ApplicationServices::ApplicationServices(QString title) : title_(std::move(title)) {
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationServices::~ApplicationServices() = default;

void ApplicationServices::ProcessMessages() {
    QCoreApplication::processEvents();
}

void ApplicationServices::Beep() {
    QApplication::beep();
}

void ApplicationServices::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    RunModal(box);
}

void ApplicationServices::ShowException(const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()) + '.');
}

void ApplicationServices::Run(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("An unknown error occurred"));
    }
}

void ApplicationServices::IdleWhenWaiting(FileSystem& files) {
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [&files] { files.Idle(QThread::currentThread()->loopLevel() > 1); });
}

int ApplicationServices::RunModal(QDialog& dialog) {
    return dialog.exec();
}

bool ApplicationServices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) {
        emit RegionalSettingsChanged();
    }
    return false;
}
