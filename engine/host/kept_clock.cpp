/*
 * Stores two readings taken together, the game's time and the machine's, and later turns them into
 * a clock shift.
 */
#include "engine/host/kept_clock.h"

#include <chrono>
#include <filesystem>

#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"
#include "base/json/json.h"

namespace Tidewell::KeptClock {
namespace {

std::string PathIn(const std::string& dataFolder) { return (std::filesystem::path(dataFolder) / FileName).string(); }

}  // namespace

void Write(const std::string& dataFolder, DateTime gameNow) {
  Json note = Json::Object();
  note.Set("gameTime", Json::From(gameNow.UnixMilliseconds()));
  note.Set("keptAt", Json::From(DateTime::SystemNow().UnixMilliseconds()));
  WriteFileAtomically(PathIn(dataFolder), note.ToText());
}

TimeSpan Read(const std::string& dataFolder) {
  const auto text = ReadFile(PathIn(dataFolder));
  // Zero shift: the game then follows the machine's calendar.
  if (!text) return {};
  try {
    const Json note = Json::Parse(*text);
    // A game at 5,000,000 kept at 2,000,000 gives 3,000 seconds ahead; a game behind the machine
    // gives a negative span.
    return std::chrono::milliseconds(note.Get<int64_t>("gameTime") - note.Get<int64_t>("keptAt"));
  } catch (const std::exception& error) {
    throw FormatError(PathIn(dataFolder) + ": " + error.what());
  }
}

}  // namespace Tidewell::KeptClock
