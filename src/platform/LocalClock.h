// The local date and time.
#pragma once

struct SystemTime {
    int Year = 1980;
    int Month = 1;  // 1 to 12
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Milliseconds = 0;
};

class LocalClock {
  public:
    virtual ~LocalClock() = default;
    virtual SystemTime Now() = 0;
};
