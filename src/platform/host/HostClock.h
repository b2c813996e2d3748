// The local date and time of this host: the real-time clock in the process's time zone.
#pragma once

#include "platform/LocalClock.h"

class HostClock : public LocalClock {
  public:
    SystemTime Now() override;
};
