/*
 * Asks the battle pass server for seasons and turns its XML reply into event locations.
 * GetLocations runs the whole path: GetBattlePassCommand collects the common and battle pass
 * parameters, signs them and posts them, then ProcessResponse reads the reply item by item. An
 * item that fails a check is dropped on its own, and a reply that cannot be parsed gives an empty
 * list, so callers get no error for bad content.
 */
#include "game/battle_pass/server/battle_pass_feed.h"

#include "base/text/text.h"
#include "base/xml/xml.h"
#include "engine/storage/preferences.h"
#include "game/battle_pass/season/battle_pass_requests.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/core/time/i_time_service.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/network/commands/write_common_parameters_command.h"
#include "game/network/commands/write_location_parameters_command.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/modifiers/specified_modifier.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

namespace {

constexpr char LOG_PREFIX[] = "[DownloadBattlePassLocationsModule] Location('";

std::string Named(const std::string& id) { return LOG_PREFIX + id + "')"; }

// The goods of the current location, and the town's over them.
ConsumableCounts HeldConsumables() {
  const auto model = ProfileServiceUtility::GetModel<IConsumablesModel>();
  if (!model) return {};
  const auto locations = Session::Service::TryGet<ILocationService>();
  const std::string current = locations ? locations->GetCurrentLocationUid() : std::string();
  const auto town = Global::Config::TownLocation();
  const std::string townUid = town ? town->Uid() : std::string("town");
  // With no current location the town's goods are the whole answer, and the merge below is
  // skipped.
  ConsumableCounts counts = model->GetConsumables(current.empty() ? townUid : current);
  if (!current.empty() && current != townUid)
    for (const auto& held : model->GetConsumables(townUid)) {
      // The town's count wins: wood 3, gem 1 here and gem 7, coin 2 in town give wood 3, gem 7,
      // coin 2.
      const auto found = std::ranges::find_if(counts, [&](const auto& count) { return count.Uid == held.Uid; });
      if (found == counts.end())
        counts.push_back(held);
      else
        found->Count = held.Count;
    }
  return counts;
}

// Gives null for an item that fails a check. The location is loaded last, after the uid and the
// times have passed, so a malformed item costs no load.
Task<Ref<EventLocationData>> ReadItem(XmlElement item) {
  const auto id = item.Attribute("id");
  const auto locationElement = item.Child("battlePassUID");
  if (!id || !locationElement) co_return nullptr;
  Log::Info(Named(*id));
  if (IsBlank(*id)) co_return nullptr;
  const std::string uid = ReplaceAll(*id, DownloadBattlePassLocationsModule::ID_PREFIX, "");
  Log::Info(Named(*id) + ". Real uid = '" + uid + "'");
  // Returns nothing, so the comma in `co_return warn(...), nullptr` logs the reason and then
  // yields null.
  const auto warn = [&id](std::string_view ending) { Log::Warning(Named(*id) + std::string(ending)); };
  if (!DownloadBattlePassLocationsModule::IsSafeSeasonUid(uid)) co_return warn(". Season uid is not usable!"), nullptr;

  const auto duration = item.Attribute("battlePassConfigDuration");
  if (!duration) co_return warn(". Duration not found!"), nullptr;
  // The duration has to be a valid number, but the season's window is taken from the start and end
  // times alone.
  if (!ParseUInt32(*duration)) co_return warn(". Duration value is not uint!"), nullptr;
  const auto start = item.Attribute("battlePassConfigStartTime");
  if (!start) co_return warn(". StartTime not found!"), nullptr;
  const auto end = item.Attribute("battlePassConfigEndTime");
  if (!end) co_return warn(". EndTime not found!"), nullptr;
  // A time that cannot be read spoils its own item only.
  const auto startTime = ParseUInt32(*start);
  // Tests that a number was read, not its value, so a time of 0 passes.
  if (!startTime) co_return warn(". StartTime value is not uint!"), nullptr;
  const auto endTime = ParseUInt32(*end);
  if (!endTime) co_return warn(". EndTime value is not uint!"), nullptr;

  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto description =
      provider ? co_await provider->GetLocationDescriptionConfig(locationElement->InnerText()) : nullptr;
  if (!description) co_return warn(". Location config if null!"), nullptr;

  const auto data = New<EventLocationData>();
  // Two identities are set: Uid names the season, and Id the location it plays on, which comes
  // from the loaded description.
  data->Uid = uid;
  data->Id = description->LocationUid();
  data->Version = 0;
  data->LocationDescriptionConfig = description;
  data->LocationType = description->GetLocationType();
  data->StartTime = DateTime::FromUnixSeconds(*startTime);
  data->EndTime = DateTime::FromUnixSeconds(*endTime);
  Log::Info(Named(*id) + ". OK.");
  co_return data;
}

}  // namespace

// The uid becomes one segment of a state path: with "a.b", a score would land under "b" in the
// record of "a".
bool DownloadBattlePassLocationsModule::IsSafeSeasonUid(const std::string& uid) {
  // A dot would lead into another record, and the state's paths keep "!" and ")-(" for themselves.
  return !IsBlank(uid) && uid.find('.') == std::string::npos && uid.find('!') == std::string::npos &&
         uid.find(")-(") == std::string::npos;
}

// Self is taken by value, so the command lives in the coroutine's frame and may be called on a
// temporary, as below.
Task<> WriteBattlePassParametersCommand::Execute(this WriteBattlePassParametersCommand self) {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto seasons = ProfileServiceUtility::GetModel<IBattlePassStateModel>();
  // One reading of the clock serves both the season lists and the player parameters, so that they
  // agree.
  const DateTime now = ITimeService::Now();
  // Without a season model both lists are sent empty; the state model is required.
  const BattlePassRequests::Records records =
      seasons ? BattlePassRequests::GetBattlePasses(*seasons, now) : BattlePassRequests::Records{};
  SpecifiedModifier modifier(self._parameters);
  WritePlayerParameters(modifier.WriteType("battle_pass"), *state, now)
      .WriteStartedBattlePasses(records.Started)
      .WriteCompletedBattlePasses(records.Completed)
      .WriteVersion(state->CurrentVersion())
      .WriteConsumables(HeldConsumables());
  co_return;
}

Task<std::string> GetBattlePassCommand::Execute(this GetBattlePassCommand) {
  RequestParameters parameters;
  // The common parameters go in first, then the battle pass ones, and the signature once both are
  // there.
  co_await WriteCommonParametersCommand(parameters).Execute();
  co_await WriteBattlePassParametersCommand(parameters).Execute();
  // Signed as a write of the state is, so that nobody asks in another player's name.
  CommonModifier(parameters).WriteSs();
  const std::string debug = EnvironmentUtility::DebugEnvironment();
  // A debug environment named "dev" selects "battle_pass_url_dev".
  const std::string variable = debug.empty() ? "battle_pass_url" : "battle_pass_url_" + debug;
  co_return co_await RequestBuilder::BuildPost(Uri::Create(variable), parameters, Channel::DirectLowErrors,
                                               {.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000)})
      ->SendRequest();
}

Task<std::vector<Ref<EventLocationData>>> DownloadBattlePassLocationsModule::GetLocations() {
  co_return co_await ProcessResponse(co_await GetBattlePassCommand{}.Execute());
}

Task<std::vector<Ref<EventLocationData>>> DownloadBattlePassLocationsModule::ProcessResponse(std::string reply) {
  std::vector<Ref<EventLocationData>> seasons;
  std::optional<XmlElement> root;
  try {
    root = XmlElement::Parse(reply);
  } catch (const std::exception& error) {
    Log::Warning(std::string("[DownloadBattlePassLocationsModule] Bad xml data! \n") + error.what() + "\n");
    // To the caller an unreadable reply looks the same as one without seasons; the warning is the
    // only trace.
    co_return seasons;
  }
  if (root->LocalName() != "data") co_return seasons;
  // Items are read one after another, so the list keeps the order of the reply; repeated uids are
  // not merged.
  for (const XmlElement& item : root->Children("item"))
    if (auto data = co_await ReadItem(item)) seasons.push_back(std::move(data));
  co_return seasons;
}

REGISTER_STORED(DownloadBattlePassLocationsModule);

}  // namespace Tidewell
