#include "app/local_server_transport.h"
#include "base/text/format.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// An item holds every member given, and within an object every member of that.
bool ItemHolds(const Json& item, const Json& expected) {
  if (!expected.IsObject()) return item == expected;
  if (!item.IsObject()) return false;
  for (const JsonMember& member : expected.Members()) {
    const Json* value = item.Find(member.Key);
    if (!value || !ItemHolds(*value, member.Value)) return false;
  }
  return true;
}

struct ChatQuery {
  Json Expected;
  std::optional<size_t> Times;
};

// JSON, maybe followed by "once" or "N times".
ChatQuery ReadChatQuery(StepWords& words) {
  std::string text = words.Rest();
  ChatQuery query;
  if (text.ends_with(" once")) {
    query.Times = 1;
    text.resize(text.size() - 5);
  } else if (text.ends_with(" times")) {
    const size_t space = text.rfind(' ', text.size() - 7);
    query.Times = std::stoul(text.substr(space + 1));
    text.resize(space);
  }
  query.Expected = Json::Parse(text);
  return query;
}

// The items of the chat of the clan that the player's stored state names.
std::vector<Json> PlayersChat(Journey& journey) {
  const int64_t clan = journey.Game().Server().PlayerState()["neighborhoodID"].As<int64_t>();
  return clan == 0 ? std::vector<Json>{} : journey.Game().Server().Server().Chat().Items(clan);
}

size_t CountChatMatches(Journey& journey, const Json& expected) {
  size_t count = 0;
  for (const Json& item : PlayersChat(journey)) count += ItemHolds(item, expected);
  return count;
}

}  // namespace

// The chat of the player's clan holds an item with every member given: `expect chat {"type": "_text", "text": "Hi"}`.
JOURNEY_STEP(ExpectChat, "expect chat") {
  const ChatQuery query = ReadChatQuery(words);
  const size_t least = query.Times.value_or(1);
  Player::WaitUntil([&] { return CountChatMatches(journey, query.Expected) >= least; },
                    [&] {
                      return Format("the clan's chat has {} items {}", CountChatMatches(journey, query.Expected),
                                    query.Expected.ToText());
                    });
  if (const size_t count = CountChatMatches(journey, query.Expected); query.Times && count != *query.Times)
    throw Error(Format("the clan's chat has {} items {}", count, query.Expected.ToText()));
}

JOURNEY_STEP(ExpectNoChat, "expect no chat") {
  const ChatQuery query = ReadChatQuery(words);
  if (const size_t count = CountChatMatches(journey, query.Expected))
    throw Error(Format("the clan's chat has {} items {}", count, query.Expected.ToText()));
}

}  // namespace Tidewell
