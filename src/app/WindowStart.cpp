#include "WindowStart.h"

#include <memory>

#include "DisplayGuard.h"
#include "controls/GuardedApplication.h"
#include "platform/NameCollator.h"
#include "platform/host/base/HostClock.h"
#include "platform/host/base/HostRegionalSettings.h"
#include "platform/host/reader/HostFileSystem.h"
#include "platform/host/writer/HostFileWriter.h"
#include "window/Main.h"

int RunWindow(int& argc, char** argv) {
    // Made before the application object and so gone after it: the event loop's connection
    // that tells it when the program waits lives as long as the application.
    HostFileSystem files;
    // The title of the task-bar button and of the error boxes; the window keeps its caption.
    auto guard = std::make_unique<DisplayGuard>();
    GuardedApplication app(argc, argv, "Brackenfell");
    guard.reset();

    app.Services().IdleWhenWaiting(files);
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
