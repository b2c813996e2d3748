// The regional settings the program reads: separators and the date and time patterns in the
// pattern letters of the export. An item the locale does not give is empty.
#pragma once

#include <string>

struct LocaleInfo {
    std::string DecimalSeparator;
    std::string ThousandSeparator;
    std::string ShortDatePattern;  // e.g. "M/d/yy", "dd.mm.yyyy"
    std::string TimeFormat;        // "0" a 12-hour clock, "1" a 24-hour clock
    std::string TimeLeadingZero;   // "0" no leading zero on the hour, "1" a leading zero
    std::string AmText;
    std::string PmText;
    std::string DateSeparator;
    std::string TimeSeparator;
};

class RegionalSettings {
  public:
    virtual ~RegionalSettings() = default;
    // Reads the settings as they stand now.
    virtual LocaleInfo Read() = 0;
};
