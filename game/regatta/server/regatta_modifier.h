/*
 * Gives each parameter of the regatta's requests a typed writer, so that the key and the text form
 * of a value are settled in one place. Each writer returns the modifier, which lets a request
 * chain them in the order it wants. Numbers, flags and dates go through the private helpers at the
 * end, and texts go straight to the inherited Write. The writers for dates, players and scored
 * regattas have their bodies beside the commands that use them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/time/date_time.h"
#include "game/network/modifiers/parameter_writer.h"

namespace Tidewell {

// Writes the parameters of the regatta's requests: dates as whole server seconds, flags as "true" or "false".
class RegattaModifier : public ParameterWriter<RegattaModifier> {
public:
  using ParameterWriter::ParameterWriter;

  // The quoted keys are what the server receives, so renaming a method is harmless but changing a
  // key alters the request.
  RegattaModifier& WriteSeason(Text season) { return Write("season", season); }
  RegattaModifier& WriteSeconds(DateTime now) { return Date("seconds", now); }
  RegattaModifier& WriteRegattaStart(DateTime start) { return Date("regattaStart", start); }
  RegattaModifier& WriteRegattaEnd(DateTime end) { return Date("regattaEnd", end); }
  RegattaModifier& WriteEndTime(DateTime end) { return Date("endTime", end); }
  RegattaModifier& WriteStartTime(DateTime start) { return Date("startTime", start); }
  RegattaModifier& WriteCanJoinRegattaAfterStart(bool can) { return Flag("canJoinRegattaAfterStart", can); }
  RegattaModifier& WriteCreateRegattaDeadline(DateTime deadline) { return Date("createRegattaDeadline", deadline); }
  RegattaModifier& WriteSingleBoatMode(bool single) { return Flag("singleBoatMode", single); }
  RegattaModifier& WriteSeasonWeek(int week) { return Number("seasonWeek", week); }
  RegattaModifier& WriteLastSeasonLeadersQuantity(int quantity) {
    return Number("lastSeasonLeadersQuantity", quantity);
  }
  RegattaModifier& WriteLastSeasonEndTime(int64_t seconds) {
    // Appending three zeros turns seconds into milliseconds in text form: 1700000000 becomes
    // "1700000000000".
    return Write("lastSeasonEndTime", std::to_string(seconds) + "000");
  }
  RegattaModifier& WriteScoreRegattas(const std::vector<DateTime>& starts);
  RegattaModifier& WriteDebugMode(bool debug) { return Flag("debugMode", debug); }
  RegattaModifier& WriteLogo(uint32_t logo) { return Number("logo", logo); }
  RegattaModifier& WriteTasks(Text tasks) { return Write("tasks", tasks); }
  // The key is shorter than the method's name; signed lists of fields that mention it use
  // "replacement".
  RegattaModifier& WriteReplacementTask(Text task) { return Write("replacement", task); }
  RegattaModifier& WriteName(Text name) { return Write("name", name); }
  RegattaModifier& WriteLeague(int league) { return Number("league", league); }
  RegattaModifier& WriteRealSpent(uint32_t spent) { return Number("realSpent", spent); }
  RegattaModifier& WritePrevBuoysReached(int buoys) { return Number("prevBuoysReached", buoys); }
  RegattaModifier& WritePlayers(const std::vector<std::string>& players);
  RegattaModifier& WriteTaskId(int id) { return Number("taskID", id); }
  RegattaModifier& WriteRegattaId(int64_t id) { return Number("regattaID", id); }
  RegattaModifier& WriteScore(int score) { return Number("score", score); }
  // The key speaks of buoys although the method speaks of checkpoints; the count from the race
  // before goes under "prevBuoysReached".
  RegattaModifier& WriteCheckpointsReached(int buoys) { return Number("buoysReached", buoys); }
  RegattaModifier& WriteNextLeague(int league) { return Number("nextLeague", league); }
  RegattaModifier& WritePlace(int place) { return Number("place", place); }

private:
  // Keeps the argument's own type up to to_string, so a logo of 4294967295 is written as that and
  // not as -1.
  template <class T>
  RegattaModifier& Number(Text name, T value) {
    return Write(name, std::to_string(value));
  }
  RegattaModifier& Flag(Text name, bool value) { return Write(name, std::string(value ? "true" : "false")); }
  RegattaModifier& Date(Text name, DateTime date);
};

}  // namespace Tidewell
