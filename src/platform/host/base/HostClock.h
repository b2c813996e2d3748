// The local date and time of this host: the real-time clock in the process's time zone.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include "platform/LocalClock.h"

class HostClock : public LocalClock {
  public:
    SystemTime Now() override;
};
