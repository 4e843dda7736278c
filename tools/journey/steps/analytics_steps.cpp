#include "app/local_server_transport.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A batch may wait for a whole cycle of the sender, and then for its retries.
constexpr Seconds LongestDelivery{20};

// A record holds every member given, and within an object every member of that.
bool Holds(const Json& record, const Json& expected) {
  if (!expected.IsObject()) return record == expected;
  if (!record.IsObject()) return false;
  for (const JsonMember& member : expected.Members()) {
    const Json* value = record.Find(member.Key);
    if (!value || !Holds(*value, member.Value)) return false;
  }
  return true;
}

struct EventQuery {
  Json Expected;
  std::string Source = AnalyticsServer::Intake;
  std::optional<size_t> Times;  // Exactly so many.
};

// JSON, then in either order maybe "once" or "N times", and "in attribution", "in mobile-analytics" or
// "in app-events".
EventQuery ReadQuery(StepWords& words) {
  std::string text = words.Rest();
  EventQuery query;
  const auto takeSuffix = [&](const std::string& suffix) {
    if (!text.ends_with(suffix)) return false;
    text.resize(text.size() - suffix.size());
    return true;
  };
  for (bool taken = true; taken;) {
    taken = false;
    if (takeSuffix(" once")) {
      query.Times = 1;
      taken = true;
    }
    if (text.ends_with(" times")) {
      const size_t space = text.rfind(' ', text.size() - 7);
      if (const auto times = ParseUInt32(text.substr(space + 1, text.size() - 6 - space - 1))) {
        query.Times = *times;
        text.resize(space);
        taken = true;
      }
    }
    for (const char* source :
         {AnalyticsServer::Attribution, AnalyticsServer::MobileAnalytics, AnalyticsServer::AppEvents})
      if (takeSuffix(Format(" in {}", source))) {
        query.Source = source;
        taken = true;
      }
  }
  query.Expected = Json::Parse(text);
  return query;
}

size_t CountMatches(Journey& journey, const EventQuery& query) {
  size_t count = 0;
  for (const AnalyticsRecord& record : journey.Game().Server().Server().Analytics().Records(query.Source))
    count += Holds(record.Event, query.Expected);
  return count;
}

// How many of the expected, taken in turn, the records hold one after the other.
size_t CountInOrder(Journey& journey, const Json& expected) {
  size_t found = 0;
  for (const AnalyticsRecord& record : journey.Game().Server().Server().Analytics().Records(AnalyticsServer::Intake))
    if (found < expected.Size() && Holds(record.Event, expected.Items()[found])) ++found;
  return found;
}

}  // namespace

// A JSON list: records of the intake that hold each of its members, each one later than the one before.
JOURNEY_STEP(ExpectEventsInOrder, "expect events in order") {
  const Json expected = Json::Parse(words.Rest());
  if (!expected.IsArray() || expected.Size() == 0) throw FormatError("the step needs a list of events");
  Player::WaitUntil([&] { return CountInOrder(journey, expected) == expected.Size(); },
                    [&] {
                      const size_t found = std::min(CountInOrder(journey, expected), expected.Size() - 1);
                      return Format("the server has the events in order up to {}, but not {} after it", found,
                                    expected.Items()[found].ToText());
                    },
                    LongestDelivery);
}

JOURNEY_STEP(ExpectEvent, "expect event") {
  const EventQuery query = ReadQuery(words);
  const size_t least = query.Times.value_or(1);
  Player::WaitUntil([&] { return CountMatches(journey, query) >= least; },
                    [&] {
                      return Format("the server has {} events {} from {}", CountMatches(journey, query),
                                    query.Expected.ToText(), query.Source);
                    },
                    LongestDelivery);
  if (const size_t count = CountMatches(journey, query); query.Times && count != *query.Times)
    throw Error(Format("the server has {} events {} from {}", count, query.Expected.ToText(), query.Source));
}

// After a whole cycle of the sender.
JOURNEY_STEP(ExpectNoEvent, "expect no event") {
  const EventQuery query = ReadQuery(words);
  Player::Wait(8s);
  if (const size_t count = CountMatches(journey, query))
    throw Error(Format("the server has {} events {} from {}", count, query.Expected.ToText(), query.Source));
}

// Builds the session anew in the same process, as a reload from inside the game does.
JOURNEY_STEP(Reload, "reload") {
  const Task<> creation = Session::Create();
  Player::WaitUntil([&] { return creation.IsSucceeded(); }, [] { return "the game has not loaded again"; }, 60s);
}

}  // namespace Tidewell
