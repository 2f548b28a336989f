#pragma once
// Checks on the recorded calls of the headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

// The first call of each text exists, and they come in the given order.
inline ::testing::AssertionResult callsInOrder(const std::vector<std::string>& calls,
                                               std::initializer_list<const char*> texts)
{
    auto from = calls.begin();
    for (const char* text : texts)
    {
        const auto found = std::find(calls.begin(), calls.end(), text);
        if (found == calls.end())
            return ::testing::AssertionFailure() << "no " << text << " in " << ::testing::PrintToString(calls);
        if (found < from)
            return ::testing::AssertionFailure() << text << " came too early in " << ::testing::PrintToString(calls);
        from = found;
    }
    return ::testing::AssertionSuccess();
}
