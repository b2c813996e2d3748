// The regional settings of this host: the C library's locale, which the program set from the
// environment at start (setlocale(LC_ALL, "")), read afresh at each call.
#pragma once

#include "platform/RegionalSettings.h"

class HostRegionalSettings : public RegionalSettings {
  public:
    LocaleInfo Read() override;
};
