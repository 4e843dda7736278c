#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Tidewell {

// Plays `play` in a copy of the test process, which is then killed as a phone's system kills the game: what it wrote
// and sent until then is all it leaves. Fails when no copy could be made, or when the copy ended otherwise.
testing::AssertionResult PlayInACopyAndKillIt(const std::function<void()>& play);

// Taps the target where it shows, and nothing where it does not: a popup that has not come yet, or has gone.
void TapIfShown(const std::string& target);

}  // namespace Tidewell
