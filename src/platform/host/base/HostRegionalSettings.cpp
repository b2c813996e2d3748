#include "HostRegionalSettings.h"

#include <langinfo.h>

#include "StrftimeLocale.h"

LocaleInfo HostRegionalSettings::Read() {
    // nl_langinfo, unlike localeconv, is safe while other threads read the locale too.
    CLocaleItems items;
    items.DecimalPoint = nl_langinfo(RADIXCHAR);
    items.ThousandsSeparator = nl_langinfo(THOUSEP);
    items.DateFormat = nl_langinfo(D_FMT);
    items.TimeFormat = nl_langinfo(T_FMT);
    items.TimeFormatAmPm = nl_langinfo(T_FMT_AMPM);
    items.Am = nl_langinfo(AM_STR);
    items.Pm = nl_langinfo(PM_STR);
    items.Codeset = nl_langinfo(CODESET);
    return LocaleInfoFrom(items);
}
