#include "HostRegionalSettings.h"

#include <langinfo.h>

#include <clocale>

#include "StrftimeLocale.h"

LocaleInfo HostRegionalSettings::Read() {
    const std::lconv* numeric = std::localeconv();
    CLocaleItems items;
    items.DecimalPoint = numeric->decimal_point;
    items.ThousandsSeparator = numeric->thousands_sep;
    items.DateFormat = nl_langinfo(D_FMT);
    items.TimeFormat = nl_langinfo(T_FMT);
    items.TimeFormatAmPm = nl_langinfo(T_FMT_AMPM);
    items.Am = nl_langinfo(AM_STR);
    items.Pm = nl_langinfo(PM_STR);
    items.Codeset = nl_langinfo(CODESET);
    return LocaleInfoFrom(items);
}
