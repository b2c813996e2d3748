// The thread starts a test refuses, as a limit of tasks would: the first, the third, every one.
#pragma once

struct ThreadRefusal {
    const char* Name;
    bool (*Refuses)(int start);  // the starts counted from 1
};

inline constexpr ThreadRefusal kThreadRefusals[] = {
    {"the first refused", [](int start) { return start == 1; }},
    {"the third refused", [](int start) { return start == 3; }},
    {"every one refused", [](int) { return true; }},
};
