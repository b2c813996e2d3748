// The date and time texts of the export: the locale's patterns with their defaults, and the
// pattern letters (d, m, yy, yyyy, h, nn, ss, AMPM, "/", ":", quoted text) read into text.
#pragma once

#include <string>

#include "platform/LocalClock.h"
#include "platform/RegionalSettings.h"

struct DateTimePatterns {
    std::string Date;
    std::string Time;
    std::string Am;
    std::string Pm;
    std::string DateSeparator;
    std::string TimeSeparator;
};

// The locale's patterns; an item it does not give takes the default ("m/d/yy", a 12-hour
// clock without a leading zero, "am", "pm", "/", ":").
DateTimePatterns PatternsFrom(const LocaleInfo& locale);

// `pattern` read without regard to case: d dd (day), m mm (month, or minutes after an hour
// letter), yy yyyy, h hh (12-hour when an AMPM follows), nn, ss, AMPM, "/" and ":" (the
// separators), '...' and "..." (copied without the quotes); a longer run of one letter reads as
// its two-letter form (yyy as yyyy); anything else is copied.
std::string FormatDateTime(const std::string& pattern, const SystemTime& time,
                           const DateTimePatterns& patterns);
