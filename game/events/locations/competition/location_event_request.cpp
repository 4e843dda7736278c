/*
 * Adds the event's own parameters to a set that already holds the common ones. Each modifier
 * method writes one key and returns the modifier, so the two requests chain them into the set
 * their call needs. The values come from the location's saved model, its config and the request's
 * own fields, with times converted to server time.
 */
#include "game/events/locations/competition/location_event_request.h"

#include "game/core/time/time_utility.h"
#include "game/location/config/location_config.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {

// A zero only fills a gap: if the set already holds a lapse of 30 it stays 30, and without one 0
// is written. Any other value is written regardless.
LocationEventModifier& LocationEventModifier::TimeLapse(int seconds) {
  if (seconds == 0 && _parameters.contains("timeLapse")) return *this;
  return Write("timeLapse", seconds);
}

LocationEventModifier& LocationEventModifier::Room(int64_t roomUid) { return Write("roomID", roomUid); }

LocationEventModifier& LocationEventModifier::LocationUid(const std::optional<std::string>& uid) {
  return Write("locationUID", uid);
}

LocationEventModifier& LocationEventModifier::ChangeCounter(int change) { return Write("changeCounter", change); }

LocationEventModifier& LocationEventModifier::CompetitionUserUid(const std::optional<std::string>& uid) {
  return Write("competitionUserID", uid);
}

LocationEventModifier& LocationEventModifier::Reteach(bool reteach) { return Write("reteach", reteach); }

LocationEventModifier& LocationEventModifier::CreateCompetitionDeadline(int64_t serverSeconds) {
  return Write("createCompetitionDeadline", serverSeconds);
}

LocationEventModifier& LocationEventModifier::LocationEndTime(int64_t serverSeconds) {
  return Write("locationEndTime", serverSeconds);
}

LocationEventModifier& LocationEventModifier::Score(int score) { return Write("score", score); }

LocationEventModifier& LocationEventModifier::PlayerLimit(int limit) { return Write("playersLimit", limit); }

LocationEventModifier& LocationEventModifier::ForceAddBot(bool force) { return Write("forceAddBot", force); }

namespace {

// A stored empty uid reads as none.
std::optional<std::string> StoredText(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace

void LocationEventRequest::WriteEventParameters(RequestParameters& parameters) const {
  const DateTime endTime = LocationModel->EndTime();
  const uint32_t end = ToServerTime(endTime);
  const TimeSpan closing = LocationConfig->DurationToClose();
  // Compared as spans before subtracting, so the deadline cannot fall below DateTime::Min(). An
  // end one hour after it with two hours to close throws here, before any parameter is written.
  // Otherwise an end at 12:00 gives a deadline of 10:00.
  if (endTime - DateTime::Min() < closing) throw Error("The competition's deadline lies before the first date");
  const uint32_t deadline = ToServerTime(endTime - closing);

  LocationEventModifier modifier(parameters);
  modifier.TimeLapse(0)
      .LocationUid(LocationModel->Uid())
      .ChangeCounter(ChangeCounter)
      .CompetitionUserUid(StoredText(LocationModel->CompetitionUserUid()))
      .CreateCompetitionDeadline(deadline)
      .LocationEndTime(end)
      .Score(Score);
  // Without a positive room uid the key is left out, not sent as 0; the player limit below follows
  // the same rule.
  if (const int64_t room = LocationModel->CompetitionRoomUid(); room > 0) modifier.Room(room);
  if (PlayerLimit > 0) modifier.PlayerLimit(PlayerLimit);
}

// A uid given in the request wins over the one in the model. The room is written whatever its
// value, and no closing deadline is worked out, so the check on it does not apply here.
void RemovePlayerRequest::WriteEventParameters(RequestParameters& parameters) const {
  LocationEventModifier(parameters)
      .TimeLapse(0)
      .LocationUid(LocationModel->Uid())
      .CompetitionUserUid(CompetitionUserUid ? CompetitionUserUid : StoredText(LocationModel->CompetitionUserUid()))
      .LocationEndTime(ToServerTime(LocationModel->EndTime()))
      .Room(LocationModel->CompetitionRoomUid());
  if (Tester) WriteRequestParameter(parameters, "tester", *Tester);
}

}  // namespace Tidewell
