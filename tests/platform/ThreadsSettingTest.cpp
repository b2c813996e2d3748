// The value of BRACKENFELL_THREADS: a plain decimal number up to the cap, or not understood.
#include <gtest/gtest.h>

#include "platform/ThreadsSetting.h"

namespace {

TEST(ThreadsSetting, OnlyAPlainNumberUpToTheCap) {
    const struct {
        const char* Value;
        std::optional<std::size_t> Threads;
        bool Understood;
    } cases[] = {
        {nullptr, std::nullopt, true},
        {"", std::nullopt, true},
        {"0", 0, true},
        {"15", 15, true},
        {"256", 256, true},
        {"007", 7, true},
        {"257", std::nullopt, false},
        {"-1", std::nullopt, false},
        {" 2", std::nullopt, false},
        {"+3", std::nullopt, false},
        {"abc", std::nullopt, false},
        {"0x10", std::nullopt, false},
        {"4 ", std::nullopt, false},
        {"99999999999999999999999", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value == nullptr ? "unset" : c.Value);
        const ThreadsSetting setting = ReadThreadsSetting(c.Value);
        EXPECT_EQ(setting.Threads, c.Threads);
        EXPECT_EQ(setting.Understood, c.Understood);
    }
}

}  // namespace
