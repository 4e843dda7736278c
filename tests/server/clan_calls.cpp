/*
 * Plays the game's part towards the clan server for the tests: sends a signed founding request,
 * builds the task list a race needs, and reads the word out of a refusal.
 */
#include "tests/server/clan_calls.h"

#include "base/json/json.h"
#include "base/text/text.h"
#include "server/local_server.h"
#include "tests/server/signed_forms.h"

namespace Tidewell {

std::string RefusalWord(const ServerReply& reply) {
  // A body that is no JSON, or a bare value such as a new clan's id, gives an empty word.
  const auto answer = Json::TryParse(reply.Body);
  return answer && answer->IsObject() ? answer->Get<std::string>("error") : std::string();
}

int64_t FoundClan(LocalServer& server, DateTime now, const std::string& player, const std::string& name) {
  const std::string data = Json::Object({{"name", name}, {"logo", 5}, {"language", "en"}, {"access", "open"}}).ToText();
  const ServerReply reply = server.Handle(
      {"POST", "/neighborhood/create", ShortSignedForm(player, now, {{"sargs", "data"}, {"data", data}, {"ps", "0"}})});
  // A founded clan is answered with its bare id; a refusal's text is no integer and gives 0.
  return ParseInteger(reply.Body).value_or(0);
}

std::string RegattaTasks(int count) {
  Json tasks = Json::Array();
  for (int i = 0; i < count; ++i)
    tasks.Add(Json::Object({{"number", 5 + i},
                            {"tokens", 10},
                            {"score", 50},
                            {"dif", "easy"},
                            {"type", "produce_crop"},
                            {"consumable", "wheat"},
                            {"duration", 3600}}));
  return tasks.ToText();
}

}  // namespace Tidewell
