// The regional settings of this host: the C library's locale, which the program set from the
// environment at start (setlocale(LC_ALL, "")), read afresh at each call.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include "platform/RegionalSettings.h"

class HostRegionalSettings : public RegionalSettings {
  public:
    LocaleInfo Read() override;
};
