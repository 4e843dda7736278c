#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"

// Plain reads of remote files, with no channel, attempts or reply check; and the testers' switches.
namespace Tidewell::NetworkUtility {

// A tester has asked that nothing be written to the servers. A change counts from the next start of the program.
bool IsStateImmutable();

// Never fails.
Task<bool> CheckExists(std::string url);

// Nothing when the file is empty, or when `useHead` finds it missing. A failed transfer is an Error.
Task<std::optional<std::string>> ReadBytesAsync(std::string url, bool useHead);
Task<std::optional<std::string>> ReadTextAsync(std::string url, bool useHead);

}  // namespace Tidewell::NetworkUtility
