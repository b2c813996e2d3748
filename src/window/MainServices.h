// The services the main window gets injected: the file system, the regional settings, the
// clock, the name collation, the application services and the writer of files.
#pragma once

class ApplicationServices;
class FileSystem;
class FileWriter;
class LocalClock;
class NameCollator;
class RegionalSettings;

struct MainServices {
    FileSystem& Files;
    RegionalSettings& Regional;
    LocalClock& Clock;
    const NameCollator& Collator;
    ApplicationServices& App;
    FileWriter& Writer;
};
