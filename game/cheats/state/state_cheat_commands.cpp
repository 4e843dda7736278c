/*
 * Turns state texts and typed ids into JSON and lookup parameters, and replaces or deletes the
 * player's state on the server. A pasted text is parsed, scrubbed and handed to
 * SetStateCheatCommand. Setting and clearing share one order: take a StateWriteBlocker, drop the
 * queued requests, write to the server, then start a detached reload that keeps the blocker. If
 * the server work throws, the blocker is disposed, no reload starts and the exception goes on to
 * the caller.
 */
#include "game/cheats/state/state_cheat_commands.h"

#include <charconv>
#include <regex>
#include <utility>

#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "engine/storage/preferences.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/state/state_commands.h"
#include "game/network/state/state_request_builder.h"
#include "game/profile/items/location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/response_model.h"
#include "game/profile/state/state_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/social/account/facebook_service.h"
#include "game/social/clans/i_neighborhood_service.h"

namespace Tidewell {
namespace {

constexpr char MonitorConfigurationPath[] = "/prod-monitor-configuration/get-config";
constexpr char StateServerPath[] = "/adapters/state";

// A value that is no object is passed over, so an event entry of another kind does no harm.
void RemoveMembers(Json& object, std::initializer_list<const char*> names) {
  if (!object.IsObject()) return;
  for (const char* name : names) object.Remove(name);
}

// Holds every write of the session back until it has ended, so that nothing the old session does in the meantime
// reaches the state that the next one reads.
Task<> ReloadHoldingWrites(Ref<StateWriteBlocker> blocker, TimeSpan delay) {
  // The blocker came in by value, so this coroutine shares its ownership across every wait, after
  // the command that started it has returned.
  if (delay > TimeSpan::zero()) co_await Delay(delay);
  // What queued while the state was replaced goes nowhere; the reload waits for nothing of it.
  StateRequestBuilder::Clear();
  co_await ReloadGameCommand().Execute();
  blocker->Abandon();
}

// Both callers create their blocker first and only then empty the two queues, so that writes are
// already held when the queues are emptied.
void DropPendingWrites() {
  StateRequestBuilder::Clear();
  KwlAnalyticsRequestBuilder::Clear();
}

}  // namespace

// ---- The texts and keys of states ----

PlayerIdentifier StateCheats::QuickSaveIdentifier(const PlayerIdentifier& player) {
  return PlayerIdentifier::Parse(player.Id() + QuickSaveSuffix);
}

// The match is exact and everything unknown, the empty prefix included, falls back to "fb":
// "io_ch" stays "io_ch", but "io_c" gives "fb". "save" is no network; it is passed through so that
// the popup and GetLoadParameters can recognise a stored copy.
std::string StateCheats::NetworkOfPrefix(std::string_view prefix) {
  for (const char* network : {"an", "io", "am", "em", "io_ch"})
    if (prefix == network) return network;
  return prefix == "save" ? "save" : "fb";
}

StateCheats::LoadParameters StateCheats::GetLoadParameters(const std::string& stateId, const std::string& socialNetwork,
                                                           const std::string& environment) {
  LoadParameters parameters{stateId, socialNetwork, environment, "state"};
  // A network typed in front of the id wins over the network field. Without the splitter both
  // fields are taken as typed.
  if (stateId.contains(PlayerIdentifier::SOCIAL_NETWORK_SPLITTER)) {
    const PlayerIdentifier identifier = PlayerIdentifier::Parse(stateId);
    parameters.SocialId = identifier.SocialId();
    parameters.SocialNetwork = identifier.SocialNetwork();
  }
  // "save" counts as an id's prefix, as the network or as the environment. "save:test1" with
  // environment "prod" gives id "test1", network "fb", environment "dev" and table "saves", which
  // is where SaveStateCheatPopup writes its copies.
  if (parameters.Environment == "save" || parameters.SocialNetwork == "save")
    parameters = {parameters.SocialId, "fb", "dev", SavesTable};
  return parameters;
}

// The state must be an object; both the apply path and the load popup check that before they
// scrub. Missing members are no error.
void StateCheats::ClearSessionData(Json& state) {
  RemoveMembers(state, {"sessionTime", "session", "requestID", "session_log"});
  if (Json* const events = state.Find("event_locations")) {
    const auto scrub = [](Json& entry) {
      RemoveMembers(entry, {"competitionRoomID", "competitionLastSeenScore", "competitionUserID"});
    };
    // The events may be an object keyed by name or an array. For an object the keys are copied
    // first and each entry is then looked up again as a mutable value; scrub removes members
    // inside an entry but never an entry, so each Find succeeds.
    if (events->IsObject()) {
      std::vector<std::string> names;
      for (const JsonMember& member : std::as_const(*events).Members()) names.push_back(member.Key);
      for (const std::string& name : names) scrub(*events->Find(name));
    }
    if (events->IsArray())
      for (Json& entry : events->Items()) scrub(entry);
  }
  state.Remove(KwlAnalyticsIdKey);
}

// Here the clan is removed in every case, whereas ApplyStateCheatCommand::ClearStateData keeps one
// that matches the player's own. The redirects stay unless the caller asks for their removal.
void StateCheats::ClearLoadedStateData(Json& state, bool clearRedirect) {
  if (clearRedirect) RemoveMembers(state, {"redirectedFrom", "redirectedTo"});
  state.Remove("neighborhoodID");
  ClearSessionData(state);
  RemoveMembers(state, {"_id", KwlAnalyticsIdKey});
}

std::string StateCheats::Unescape(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  // One pass from left to right, in which a backslash and the character behind it are consumed
  // together. An escaped backslash followed by n therefore gives a backslash and an n, not a line
  // break.
  for (size_t at = 0; at < text.size(); ++at) {
    // A backslash at the very end has nothing to escape and is copied as it stands.
    if (text[at] != '\\' || at + 1 == text.size()) {
      plain += text[at];
      continue;
    }
    const char escaped = text[++at];
    const auto code = [&](size_t digits) -> std::optional<char32_t> {
      // Here `at` is the index of the letter, so the last digit sits at at + digits. A backslash
      // with u0041 has size 6 and 1 + 4 = 5 fits; with u004 the size is 5 and the escape is
      // refused.
      if (at + digits >= text.size()) return std::nullopt;
      const std::string_view digitsText = text.substr(at + 1, digits);
      uint32_t value = 0;
      const auto [end, failure] = std::from_chars(digitsText.data(), digitsText.data() + digits, value, 16);
      // from_chars stops without an error at the first character that is no hex digit, so the end
      // has to be compared too: "00g1" would otherwise pass as 0.
      if (failure != std::errc() || end != digitsText.data() + digits) return std::nullopt;
      // The position moves only on success. After a failure the digits are still ahead and are
      // copied as plain text, so a backslash with u00g1 becomes "u00g1".
      at += digits;
      return static_cast<char32_t>(value);
    };
    std::optional<char32_t> character;
    switch (escaped) {
      case 'n':
        plain += '\n';
        break;
      case 't':
        plain += '\t';
        break;
      case 'r':
        plain += '\r';
        break;
      case 'f':
        plain += '\f';
        break;
      case 'v':
        plain += '\v';
        break;
      case 'a':
        plain += '\a';
        break;
      case 'b':
        plain += '\b';
        break;
      case 'e':
        plain += '\x1b';
        break;
      case 'u':
        character = code(4);
        break;
      case 'x':
        character = code(2);
        break;
      // Quotes, slashes, the backslash itself and unknown letters just lose the backslash in front
      // of them.
      default:
        plain += escaped;
    }
    if (escaped == 'u' || escaped == 'x') {
      if (character)
        plain += EncodeUtf8(std::u32string(1, *character));
      else
        plain += escaped;
    }
  }
  return plain;
}

// ---- Applying and setting ----

std::optional<Json> ApplyStateCheatCommand::Parse(const std::string& text, std::string& error) {
  // The clipboard's copy and the text popup's are JSON as they stand, and unescaping them would break every string
  // with an escaped quote, backslash or line break: only a text that is no JSON is taken as an escaped literal.
  for (const bool unescape : {false, true}) {
    try {
      // The number markers are no JSON and must go before the parser sees the text; in the second
      // round they are removed after unescaping. {\"a\":1} fails the first round and is read as
      // {"a":1} in the second.
      Json parsed = Json::Parse(RemoveJsonMongoMarkersCommand::Remove(unescape ? StateCheats::Unescape(text) : text));
      if (parsed.IsObject()) return parsed;
      error = "the text is no JSON object";
    } catch (const std::exception& failure) {
      error = failure.what();
    }
  }
  // `error` holds the message of the second round now. It may also be filled when that round
  // succeeds, so callers must test the result and not the message.
  return std::nullopt;
}

void ApplyStateCheatCommand::ClearStateData(Json& state, bool clearRedirects, const std::string& currentRedirectedFrom,
                                            int64_t currentNeighborhoodId) {
  state.Remove("_id");
  // The redirect survives only if the caller keeps redirects and it is a string equal to the
  // player's current one.
  if (const Json* const from = state.Find("redirectedFrom");
      from && (clearRedirects || !from->IsString() || from->String() != currentRedirectedFrom))
    state.Remove("redirectedFrom");
  state.Remove("redirectedTo");
  if (const Json* const clan = state.Find("neighborhoodID")) {
    // The clan id may be stored as a number or as a string, so 42 and "42" both match a current id
    // of 42. Any other kind gives nullopt, which differs from every id, and the member is removed.
    const auto id = clan->IsNumber()   ? std::optional(clan->As<int64_t>())
                    : clan->IsString() ? ParseInteger(clan->String())
                                       : std::nullopt;
    if (id != currentNeighborhoodId) state.Remove("neighborhoodID");
  }
  StateCheats::ClearSessionData(state);
}

// The command is taken by value, which puts a copy into the coroutine's frame. Callers can
// therefore write ApplyStateCheatCommand(...).Execute().Forget() although the temporary dies at
// the end of that statement.
Task<> ApplyStateCheatCommand::Execute(this ApplyStateCheatCommand self) {
  std::string error;
  std::optional<Json> state = Parse(self._stateString, error);
  if (!state) {
    Log::Error("ApplyStateCheatCommand Error parsing state JSON: " + error);
    Log::Info("ApplyStateCheatCommand Buffer contains non-JSON content");
    co_return;
  }
  // Only the presence of the member is checked, not its value. It keeps an arbitrary JSON object
  // from replacing the player's state.
  if (!state->Find("consumables")) {
    Log::Error("ApplyStateCheatCommand Invalid state in buffer");
    co_return;
  }
  const auto current = ProfileServiceUtility::GetModel<IStateModel>();
  ClearStateData(*state, self._clearRedirects, current ? current->RedirectedFrom() : "",
                 current ? current->NeighborhoodId() : 0);
  // The analytics id lives in the preferences as well as in the state, so scrubbing the JSON alone
  // would leave the old one behind.
  Preferences::DeleteKey(StateCheats::KwlAnalyticsIdKey);
  Preferences::Save();

  std::string text = state->ToText();
  // Counts decoded characters, not bytes, and has to do so before the text is moved away on the
  // next line.
  const size_t symbols = DecodeUtf8(text).size();
  co_await SetStateCheatCommand(std::move(text)).Execute();
  Log::Info(Format("{0} Complete. (symbols:{1}).", "ApplyStateCheatCommand", symbols));
}

Task<> SetStateCheatCommand::Execute(this SetStateCheatCommand self) {
  const auto blocker = New<StateWriteBlocker>("SetStateCheatCommand");
  DropPendingWrites();
  bool isWritten = false;
  try {
    co_await SetStateCommand(Session::Service::Get<INetworkService>()->GetPlayerIdentifier(), std::move(self._state))
        .Execute();
    isWritten = true;
  } catch (...) {
    // No reload follows a failed write, so the blocker is released here instead of being handed
    // on.
    blocker->Dispose();
    throw;
  }
  if (isWritten) ReloadHoldingWrites(blocker, {}).Forget();
}

std::string RemoveJsonMongoMarkersCommand::Remove(const std::string& json) {
  static const std::regex RegexPattern(R"(Number(?:Int|Long)\((-?\d+)\))");
  // Texts without a marker, the usual case, skip the regular expression.
  if (!json.contains("Number")) return json;
  return std::regex_replace(json, RegexPattern, "$1");
}

Task<std::string> RemoveJsonMongoMarkersCommand::Execute(this RemoveJsonMongoMarkersCommand self) {
  co_return Remove(self._json);
}

// ---- Where states are read ----

std::string GetStateServerUriForCheatsCommand::MonitorPath(const std::string& environmentId,
                                                           const std::string& socialNetwork) {
  if (environmentId != "prod") return {};
  // "prod" with "fb" gives "container.page.qx_fb_prod.state_server". A network outside this list,
  // such as "io_ch", gives an empty path, and Execute stays with the fixed base.
  for (const char* network : {"fb", "io", "an", "am"})
    if (socialNetwork == network) return "container.page.qx_" + socialNetwork + "_prod.state_server";
  return {};
}

std::string GetStateServerUriForCheatsCommand::FixedBase(const std::string& environmentId,
                                                         const std::string& socialNetwork) {
  const Deployment& deployment = Deployment::Current();
  return environmentId == "prod" && socialNetwork == "io_ch" ? deployment.RegionStateServerUrl
                                                             : deployment.StagingStateServerUrl;
}

Task<Ref<IUriDescriptor>> GetStateServerUriForCheatsCommand::Execute(this GetStateServerUriForCheatsCommand self) {
  std::string base = FixedBase(self._environmentId, self._socialNetwork);
  if (const std::string path = MonitorPath(self._environmentId, self._socialNetwork); !path.empty()) {
    const RequestParameters parameters = {{"id", ""}, {"selector_name", ""}, {"selector_value", ""}, {"path", path}};
    const auto uri = New<SimpleUri>(Deployment::Current().MonitorConfigurationUrl + MonitorConfigurationPath);
    const RequestOptions options{.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000)};
    // The address is joined directly to the path, so white space around the reply would end up
    // inside the URI. A reply of nothing but white space counts as no address.
    base =
        Trim(co_await RequestBuilder::BuildGet(uri, parameters, Channel::DirectCriticalErrors, options)->SendRequest());
    if (base.empty()) co_return nullptr;
  }
  co_return New<SimpleUri>(base + StateServerPath);
}

// ---- Starting over ----

Task<> ClearStateCheatCommand::Execute(this ClearStateCheatCommand self) {
  // A tester playing under a chosen identity goes back to the own one first; nothing is deleted then.
  if (Preferences::HasKey(Global::Commands::Parameters::DEBUG_USER_ID)) {
    NetworkUtility::ForgetDebugIdentity();
    ReloadGameCommand(500ms).Execute().Forget();
    co_return;
  }
  Message::Other::BeforeReload::Publish();
  const auto profile = ProfileServiceUtility::Service();
  const auto facebook = Session::Service::TryGet<IFacebookService>();
  const auto response = profile->GetModel<IResponseModel>();

  // This runs before the blocker exists, so an exception here leaves nothing to release.
  co_await ClearStoredUserIdCommand().Execute();

  const auto blocker = New<StateWriteBlocker>("ClearStateCheatCommand");
  DropPendingWrites();
  bool isDone = false;
  try {
    const auto network = Session::Service::Get<INetworkService>();
    const PlayerIdentifier player = network->GetPlayerIdentifier();
    // Without a response model the deletion is sent with an empty session id and version and the
    // request id "0".
    const std::string sessionId = response ? response->SessionId() : "";
    const std::string serverVersion = response ? response->ServerVersion() : "";
    const std::string requestId = std::to_string(response ? response->RequestId() : 0);
    co_await WriteStateCommand(player, sessionId, serverVersion, WriteStateCommand::DELETE_STATE, requestId).Execute();
    // The device's own identifier can hold a separate state. It is deleted too, but only when it
    // differs, so that one state is not deleted twice.
    if (const PlayerIdentifier device = network->DevicePlayerIdentifier(); device.Id() != player.Id())
      co_await WriteStateCommand(device, sessionId, serverVersion, WriteStateCommand::DELETE_STATE, requestId)
          .Execute();

    if (facebook) facebook->Logout();
    if (const auto clans = Session::Service::TryGet<INeighborhoodService>()) co_await clans->RemoveClan();
    if (facebook) facebook->ClearCachedToken();
    if (const auto events = Session::Provider::TryGet<IEventLocationsProvider>())
      co_await events->RemovePlayerFromCompetitionRooms();
    isDone = true;
  } catch (...) {
    // Reached when any step above throws, also one after the deletion, such as leaving the clan.
    blocker->Dispose();
    throw;
  }
  if (isDone) ReloadHoldingWrites(blocker, self._reloadDelay).Forget();
}

Task<> ClearLocationStateCheatCommand::Execute(this ClearLocationStateCheatCommand self) {
  const auto locations = Session::Service::TryGet<ILocationService>();
  const auto model = locations ? locations->TryGetLocationModel(self._locationUid) : nullptr;
  // A missing location service and a uid without a model both end here silently. What follows
  // changes the running session's models directly, without a blocker or a reload.
  if (!model) co_return;
  (co_await model->GetRemovedLocationItemsModel())->Clear();
  (co_await model->GetLocationItemsModel())->Clear();
  model->SetCharacterPosition({-1, -1});
}

}  // namespace Tidewell
