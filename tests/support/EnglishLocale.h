// The regional settings of an English locale with a 12-hour clock, as the export examples use
// them: "." and ",", the date pattern M/d/yy, hours without a leading zero, "AM" and "PM".
#pragma once

#include "platform/RegionalSettings.h"

inline LocaleInfo EnglishLocale() {
    LocaleInfo locale;
    locale.DecimalSeparator = ".";
    locale.ThousandSeparator = ",";
    locale.ShortDatePattern = "M/d/yy";
    locale.TimeFormat = "0";
    locale.TimeLeadingZero = "0";
    locale.AmText = "AM";
    locale.PmText = "PM";
    locale.DateSeparator = "/";
    locale.TimeSeparator = ":";
    return locale;
}
