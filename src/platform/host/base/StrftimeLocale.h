// Translates the C library's locale items (separators, strftime date and time formats, the
// AM/PM texts) into the program's regional settings; an item it cannot translate stays empty.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <string>
#include <string_view>

#include "platform/RegionalSettings.h"

// The raw items as localeconv() and nl_langinfo() give them, in the locale's codeset.
struct CLocaleItems {
    std::string DecimalPoint;
    std::string ThousandsSeparator;
    std::string DateFormat;      // D_FMT, e.g. "%m/%d/%y"
    std::string TimeFormat;      // T_FMT, e.g. "%H:%M:%S" or "%r"
    std::string TimeFormatAmPm;  // T_FMT_AMPM, what %r stands for
    std::string Am;
    std::string Pm;
    std::string Codeset;  // CODESET, e.g. "UTF-8", "ISO-8859-1"
};

LocaleInfo LocaleInfoFrom(const CLocaleItems& items);

// `text` from the codeset into UTF-8; empty when the codeset is unknown or the text invalid.
std::string ToUtf8(std::string_view text, const std::string& codeset);
