/*
 * Builds the session's variable table in layers and parses the two identities. Initialize loads
 * the local table, adds the client's own variables, uses the result to ask for the remote table,
 * and lays that on top. Both tables go through LoadFromJson, which turns values into text and
 * moves addresses to https. Later layers replace earlier values, but a local table that already
 * defines userId or defaultSocialNetwork is an error.
 */
#include "game/network/environment/environment_container.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/network/environment/load_environment_command.h"
#include "game/network/requests/request_random.h"

namespace Tidewell {
namespace {

constexpr std::string_view BAD_PROTOCOL = "http://";

// The variables whose values are addresses.
constexpr std::string_view URL_KEYS[] = {"groupPage",
                                         "timeServer",
                                         "state_server",
                                         "state_server_em",
                                         "state_server_fb",
                                         "state_server_an",
                                         "state_server_io",
                                         "state_server_am",
                                         "state_server_read_proxy",
                                         "market_server",
                                         "market_server_em",
                                         "market_server_fb",
                                         "market_server_an",
                                         "market_server_io",
                                         "market_server_am",
                                         "neighborhood",
                                         "regatta",
                                         "location_competition",
                                         "chat",
                                         "invites",
                                         "time_server",
                                         "bearServer",
                                         "remote_static",
                                         "remote_static_2",
                                         "abtest_url",
                                         "tessivo_url",
                                         "new_tessivo_url",
                                         "base_tessivo_url",
                                         "base_news_url",
                                         "news_url",
                                         "locations_url",
                                         "location_schedules_url",
                                         "new_locations_url",
                                         "locations_url_staging",
                                         "base_locations_url",
                                         "battle_pass_url",
                                         "community",
                                         "bant",
                                         "bes",
                                         "branchio_host",
                                         "invoke_protocol_alternative",
                                         "invites_one_link",
                                         "messages_balancer",
                                         "errors_handler_url",
                                         "events_manifest",
                                         "events_home",
                                         "supportAttachment_server",
                                         "community_weibo",
                                         "community_twitter",
                                         "tide_faces_link"};

// The insecure scheme is replaced whatever the variable's name. A value that starts with two
// slashes gets https: in front only if its name is in URL_KEYS: under news_url it is completed,
// under env it stays as it is, because it need not be an address there. Both tests are
// case-sensitive.
std::string FixUrlProtocol(const std::string& name, const std::string& value) {
  if (value.starts_with(BAD_PROTOCOL)) return "https://" + value.substr(BAD_PROTOCOL.size());
  if (value.starts_with("//") && std::ranges::find(URL_KEYS, name) != std::end(URL_KEYS)) return "https:" + value;
  return value;
}

// The table holds only text, so each kind of JSON value needs a written form: true becomes "True"
// with a capital, and a string gives its own content. Whatever is neither a boolean, a double nor
// a string is stored as its JSON text.
std::string VariableText(const Json& value) {
  if (value.IsBool()) return value.As<bool>() ? "True" : "False";
  if (value.IsDouble()) return NumberText(value.As<double>());
  return value.IsString() ? value.String() : value.ToText();
}

}  // namespace

MobileEnvironmentContainer::MobileEnvironmentContainer(Json localServerParameters, std::string userId,
                                                       std::string deviceId)
    : _localServerParameters(std::move(localServerParameters)),
      _userId(std::move(userId)),
      _deviceId(std::move(deviceId)) {}

// The order matters. The identifiers come first because the remote request needs the player's; the
// client variables follow the local table because they read socialNetwork from it, and precede the
// request because that requires userId. Run this once per container: a second run after the client
// variables were added finds userId already there and throws.
Task<> MobileEnvironmentContainer::Initialize() {
  InitializeIdentifiers();
  Log::Info("Load local server environment parameters");
  LoadFromJson(_localServerParameters);
  AddClientVariables();
  // The command holds _variables by reference while it is constructed and may change containerURL
  // there. A reply that is no JSON object throws and leaves the table without a session_id.
  LoadFromJson(Json::Parse(co_await LoadEnvironmentCommand(_variables, GetPlayerIdentifier()).Execute()));
  // Written last, so that neither table can decide it.
  _variables["session_id"] = std::to_string(RequestRandom().Range(0, std::numeric_limits<int>::max()));
}

std::optional<std::string> MobileEnvironmentContainer::TryGetVariable(const std::string& name) const {
  const auto found = _variables.find(name);
  return found == _variables.end() ? std::nullopt : std::optional(found->second);
}

void MobileEnvironmentContainer::InitializeIdentifiers() {
  // The raw id is published before it is parsed, so the message goes out even if Parse throws.
  Message::Other::PlayerIdentifierEvent::Publish("InitializePlayerIdentifier", _userId);
  _playerIdentifier = PlayerIdentifier::Parse(_userId);
  Message::Other::PlayerIdentifierEvent::Publish("InitializeDeviceIdentifier", _deviceId);
  _devicePlayerIdentifier = PlayerIdentifier::Parse(_deviceId);
}

void MobileEnvironmentContainer::AddClientVariables() {
  const auto add = [this](const std::string& name, const std::string& value) {
    // The emplace call does not overwrite, so a clash shows up here instead of silently replacing
    // a local value. The remote table is not checked this way and may still replace these
    // variables.
    if (!_variables.emplace(name, value).second) throw Error("The local environment must not define " + name);
  };
  // Assigned directly, so it overrides the local table and holds until the remote table says
  // otherwise.
  _variables["china"] = "false";
  add("userId", _userId);
  // Keeps the local value under a second name, since the remote table may replace socialNetwork
  // itself.
  add("defaultSocialNetwork", RequiredVariable(_variables, "socialNetwork"));
}

void MobileEnvironmentContainer::LoadFromJson(const Json& table) {
  if (!table.IsObject()) throw FormatError("The environment is no JSON object");
  for (const auto& [name, value] : table.Members()) {
    // A skipped null leaves the earlier value standing, so a remote null cannot erase a local
    // setting.
    if (value.IsNull())
      Log::Warning(Format("The environment variable '{}' is null, and is skipped", name));
    else
      _variables[name] = FixUrlProtocol(name, VariableText(value));
  }
}

}  // namespace Tidewell
