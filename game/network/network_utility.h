#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"

// Plain reads of remote files, with no channel, attempts or reply check; and the testers' switches.
namespace Tidewell::NetworkUtility {

// A tester has asked that nothing be written to the servers. A change counts from the next session.
bool IsStateImmutable();

// The session plays under an identity that a tester has chosen ("debugUserId"): its state requests name the tester.
bool IsDebugIdentity();

// Reads the testers' switches again; each session starts with them.
void ReadDebugSwitches();

// Deletes the chosen identity with its environment and write switch, so that the next session plays the device's own.
void ForgetDebugIdentity();

// Never fails.
Task<bool> CheckExists(std::string url);

// Nothing when the file is empty, or when `useHead` finds it missing. A failed transfer is an Error.
Task<std::optional<std::string>> ReadBytesAsync(std::string url, bool useHead);
Task<std::optional<std::string>> ReadTextAsync(std::string url, bool useHead);

}  // namespace Tidewell::NetworkUtility
