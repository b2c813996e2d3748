// The program's start: the platform, the application title, the main window with its About
// box, and the event loop.
#include "window/Main.h"

#include <QAbstractEventDispatcher>
#include <clocale>

#include "controls/GuardedApplication.h"
#include "platform/NameCollator.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFileWriter.h"
#include "platform/host/HostRegionalSettings.h"

int main(int argc, char** argv) {
    // The regional settings and the collation follow the user's environment.
    std::setlocale(LC_ALL, "");
    // The title of the task-bar button and of the error boxes; the window keeps its caption.
    GuardedApplication app(argc, argv, "Brackenfell");
    HostFileSystem files;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [&files] { files.LetGoOfOpenFolders(); });
    HostRegionalSettings regional;
    HostClock clock;
    const NameCollator collator("");
    HostFileWriter writer;
    const MainServices services{files, regional, clock, collator, app.Services(), writer};

    // Creating the window runs FormCreate and creates the About box, hidden.
    TMain_Form mainForm(services);
    mainForm.show();
    return app.exec();
}
