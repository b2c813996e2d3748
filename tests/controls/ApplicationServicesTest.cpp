// The application services: the guard that turns an escaping exception into the default
// error box, the busy cursor on every way out, and the hook for new regional settings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <stdexcept>

#include "RecordingServices.h"
#include "platform/memory/MemoryVolume.h"

namespace {

TEST(ApplicationServicesTest, AnExceptionInAHandlerEndsItInTheDefaultErrorBox) {
    RecordingServices app;
    QPushButton button;
    int reached = 0;
    QObject::connect(&button, &QPushButton::clicked, app.Guard([&] {
        ++reached;
        if (reached == 1) throw std::runtime_error("Disk not ready");
    }));
    button.click();
    ASSERT_EQ(app.Boxes.size(), 1u);
    EXPECT_EQ(app.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(app.Boxes[0].Title, "Brackenfell");
    EXPECT_EQ(app.Boxes[0].Text, "Disk not ready.");
    EXPECT_EQ(app.Boxes[0].Buttons, QMessageBox::Ok);
    button.click();  // the loop goes on, and so does the handler
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(app.Boxes.size(), 1u);
}

// The file system hears of every wait for input: in the outermost loop as a wait between
// commands, in a loop nested in a handler (a box during a scan) as a wait inside one.
TEST(ApplicationServicesTest, TheFileSystemIsToldWhenTheLoopWaits) {
    RecordingServices app;
    MemoryVolume volume;
    app.IdleWhenWaiting(volume);
    QEventLoop outer;
    int betweenBeforeNested = -1;
    QTimer::singleShot(5, &outer, [&] {
        betweenBeforeNested = volume.IdleBetweenCommands();
        QEventLoop nested;
        QTimer::singleShot(5, &nested, &QEventLoop::quit);
        nested.exec();
        EXPECT_EQ(volume.IdleBetweenCommands(), betweenBeforeNested);
        outer.quit();
    });
    outer.exec();
    EXPECT_GT(betweenBeforeNested, 0);
    EXPECT_GT(volume.IdleDuringScans(), 0);
}

TEST(ApplicationServicesTest, AnythingElseThrownIsReportedToo) {
    RecordingServices app;
    app.Guard<int>([](int code) { throw code; })(7);
    ASSERT_EQ(app.Boxes.size(), 1u);
    EXPECT_EQ(app.Boxes[0].Text, "An unknown error occurred.");
}

TEST(ApplicationServicesTest, TheBusyCursorIsShownOnceAndRestoredOnEveryWayOut) {
    RecordingServices app;
    app.Run([&] {
        const BusyCursorScope busy(app.Cursor());
        app.Cursor().Show();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("stop");
    });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    {
        const BusyCursorScope busy(app.Cursor());
        app.Cursor().Restore();  // a mode ends and restores it early
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ApplicationServicesTest, ALocaleChangeOfTheApplicationIsAnnounced) {
    RecordingServices app;
    QSignalSpy changed(&app, &ApplicationServices::RegionalSettingsChanged);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    EXPECT_EQ(changed.count(), 1);
}

}  // namespace
