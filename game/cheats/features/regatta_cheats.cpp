/*
 * Gives testers tools for the clan's regatta: making the race anew, adding a rival boat, jumping
 * the clock close to a start or an end, advancing the current task, logging the calendar and
 * forgetting the clan. The RegattaCheats functions at the top compute leagues, texts and seconds
 * from their arguments alone, and the cheats below supply them with live data. Both server
 * requests take the same path: DebugParameters writes the common part, a boat text is built, and
 * SendDebug adds the rest, sends it and logs a failure. Session objects may be absent, so the
 * lookup helpers return null and the cheats check them again at each use.
 */
#include <algorithm>
#include <limits>

#include "base/bytes/digest.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "game/cheats/features/regatta_cheat_commands.h"
#include "game/cheats/state/time_cheat_commands.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/config/regatta_task_factory.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_modifier.h"
#include "game/regatta/server/regatta_response.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/server/neighborhood_modifier.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

int RegattaCheats::ChosenLeague(RecreateRegattaCheatAction action, int league, size_t leagueCount) {
  // Without any configured league the highest is still 1, so the result of a raise cannot fall
  // below the first league.
  const int highest = std::max(1, static_cast<int>(leagueCount));
  switch (action) {
    case RecreateRegattaCheatAction::DecreaseLeague:
      // From league 4 this gives 3, and from league 1 it stays at 1.
      return std::max(1, league - 1);
    case RecreateRegattaCheatAction::IncreaseLeague:
      // With five leagues, 3 becomes 4 and 5 stays 5. A league beyond the configured ones is
      // pulled back to the last, so 7 gives 5.
      return std::min(highest, league + 1);
    case RecreateRegattaCheatAction::DoNotChangeLeague:
      break;
  }
  // Reached for the unchanged league, which is returned as it came, without being held to the
  // configured range.
  return league;
}

std::string RegattaCheats::RecreateBoatText(const RecreatedBoat& boat) {
  // Empty references are left out, so the array may be shorter than the boat's task list.
  Json tasks = Json::Array();
  for (const Ref<RegattaTask>& task : boat.Tasks)
    if (task) tasks.Add(task->ToJson());
  // The race starts over, so the buoys reached are a fixed 0. The players go in as one string
  // joined by commas, not as an array: "a" and "b" become "a,b", and no players give an empty
  // string.
  return Json::Object({{"prevBuoysReached", 0},
                       {"realSpent", boat.RealSpent},
                       {"level", boat.Level},
                       {"name", boat.Name},
                       {"league", boat.League},
                       {"logo", boat.Logo},
                       {"players", Join(boat.Players, ",")},
                       {"tasks", std::move(tasks)}})
      .ToText();
}

std::string RegattaCheats::AddedBoatText(int32_t prevBuoysReached, int32_t level, int32_t realSpent,
                                         int32_t scoreDone) {
  // Doubled braces stand for literal ones in the format. The figures 0, 10, 10, 10 give
  // {"prevBuoysReached": 0, "level": 10, "realSpent": 10, "score_done": 10}. Since the values are
  // integers, nothing needs escaping.
  return Format("{{\"prevBuoysReached\": {0}, \"level\": {1}, \"realSpent\": {2}, \"score_done\": {3}}}",
                prevBuoysReached, level, realSpent, scoreDone);
}

std::optional<int32_t> RegattaCheats::SecondsToJustBefore(DateTime target, DateTime now) {
  const TimeSpan lead = std::chrono::seconds(10);
  // For a target of 12:00:00 the limit is 11:59:50. At 11:59:00 the answer is 50 seconds; from
  // 11:59:50 on there is none, so the clock is not asked to go back.
  if (now >= target - lead) return std::nullopt;
  // Part seconds are dropped, so the jump never lands later than the limit. With less than a
  // second left the result is 0, which is a value and not the empty answer.
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(target - lead - now).count();
  // The count is capped before it is narrowed, so a very distant target gives the largest int32
  // instead of a wrapped, possibly negative number.
  return static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max()));
}

namespace {

// Looked up afresh on every call and null when the session has no regatta provider, so callers
// must check it.
Ref<IRegattaProvider> Regatta() { return Session::Provider::TryGet<IRegattaProvider>(); }

// Null has two causes, no provider or no current regatta. A result that is not null therefore also
// shows that the provider was there.
Ref<RegattaSeasonInfo> CurrentRegatta() {
  const auto regatta = Regatta();
  return regatta ? regatta->GetCurrentRegattaInfo() : nullptr;
}

Ref<NeighborhoodModel> Clan() {
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  return clans ? clans->GetNeighborhoodModel() : nullptr;
}

// The common part of both debug requests, up to "neighborhoodID". They are signed as the race's own requests are,
// and name the session's player as "id".
RequestParameters DebugParameters(const RegattaSeasonInfo& info, int64_t clanId) {
  // The three modifiers write into this one object. "boat", the tester mark and "uniqueID" are
  // still missing when it is returned; SendDebug adds them.
  RequestParameters parameters;
  CommonModifier common(parameters);
  common.WriteEnvironment().WriteApplicationName();
  common.WriteId(Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id());
  common.WriteSocialNetwork("fb").WriteR().WriteOstraSignature().WriteS(EnvironmentUtility::GetSBase());
  common.WriteTable("table").WriteRequestId("ignore");
  // These values tell the server which race is meant. A season without a config is sent with an
  // empty uid.
  RegattaModifier(parameters)
      .WriteRegattaStart(info.StartDate())
      .WriteRegattaEnd(info.EndDate())
      .WriteSeasonWeek(info.SeasonRegattaIndex())
      .WriteSeason(info.RegattaSeasonConfig() ? info.RegattaSeasonConfig()->Uid() : std::string());
  NeighborhoodModifier(parameters).WriteNeighborhoodId(clanId);
  return parameters;
}

// Which of the two debug requests is sent, for its address and its failure's line.
enum class DebugRequest { Recreate, AddBoat };

// Names one tap of a tool, for the server to do it once however often it is sent again after a lost answer. The
// player's id is hashed, to keep the id within the server's 200 characters.
std::string NewDebugCallId() {
  // The counter tells apart two taps within one millisecond, or at the same reading of a clock
  // that was moved. It starts again with the process, where the time part keeps the ids different.
  static int calls = 0;
  const std::string player = Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id();
  // The id is 16 hex digits of the hash followed directly by the rest, such as
  // "debug_1700000000000_1" for the first tap, so its length hardly depends on the player's id.
  return Format("{}debug_{}_{}", Md5Hex(player).substr(0, 16), ITimeService::Now().UnixMilliseconds(), ++calls);
}

// Sends a debug request with its "boat" and the tester; a failure is logged.
Task<> SendDebug(DebugRequest request, RequestParameters parameters, std::string boat) {
  const bool recreate = request == DebugRequest::Recreate;
  WriteRequestParameter(parameters, "boat", boat);
  CommonModifier(parameters).WriteTester();
  // Made once, before the request is built, so the repeats configured below carry the same id.
  // Creating it per attempt would make a repeat look like a new tap.
  WriteRequestParameter(parameters, "uniqueID", NewDebugCallId());
  const Ref<IUriDescriptor> uri =
      Uri::Create("regatta", recreate ? "debug-recreate-regatta" : "debug-add-boat-regatta");
  try {
    const std::string answer =
        co_await RequestBuilder::BuildPost(uri, std::move(parameters), Channel::DirectLowErrors,
                                           {.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000)})
            ->SendRequest();
    // A refusal comes as an answer; the tester reads it in the log as any other failure.
    if (const auto refusal = RequestExtensions::RefusalOf(answer)) throw Error("refused: " + *refusal);
  } catch (...) {
    // A cancellation is passed on to the awaiting caller and not logged. Other failures end here,
    // so the caller carries on as it would after a success.
    if (IsCancellation(std::current_exception())) throw;
    const std::string error = MessageOf(std::current_exception());
    if (recreate)
      Log::Error(Format("[Regatta] RecreateRegattaCheat: response failed \n{0}\n{1}", uri->GetUri(), error));
    else
      Log::Error(Format("[Regatta] AddBoatToRegattaCheat: response failed \n{0}\n{1}", uri->GetUri(), error));
  }
}

// Moves the clock to 10 s before `target`, when it stands earlier than that.
void JumpToJustBefore(DateTime target) {
  // The seconds are measured from the service's current time. With no time service, or with the
  // target 10 seconds away or less, nothing happens.
  const auto time = Session::Service::TryGet<ITimeService>();
  if (!time) return;
  if (const auto seconds = RegattaCheats::SecondsToJustBefore(target, time->CurrentTime()))
    SkipTimeCheatCommand(*seconds).Execute().Forget();
}

}  // namespace

// Makes the clan's current regatta anew on the server, with its boat a league down, in the same league or a league up.
class RecreateRegattaCheat final : public BaseCheat {
  bool IsActive() const override { return CurrentRegatta() != nullptr; }

  void Use() override { Recreate(_cheatAction).Forget(); }

  // Static and given the action by value, so the coroutine does not touch the cheat object after
  // it has been suspended.
  static Task<> Recreate(RecreateRegattaCheatAction action) {
    if (NetworkUtility::IsStateImmutable()) co_return;
    const auto regatta = Regatta();
    // This goes through the same provider as the line above, with no suspension in between.
    // Checking `info` is thus enough before `regatta` is used below.
    const Ref<RegattaSeasonInfo> info = CurrentRegatta();
    if (!info) co_return;
    const Ref<RegattaResponse> race = regatta->GetRegatta();
    const Ref<RegattaBoat> own = regatta->GetSelfRegattaBoat();
    const Ref<NeighborhoodModel> clan = Clan();
    if (!race || !own || !clan) {
      Log::Info("[Regatta] RecreateRegattaCheat: no race, boat or clan to make anew");
      co_return;
    }
    // Built before the tasks are awaited, so the request names the regatta that was current at the
    // tap, even if creating the tasks takes a while.
    RequestParameters parameters = DebugParameters(*info, clan->Id());
    const auto config = regatta->Config();
    // The spending and the players come from the clan, the name, level and logo from its boat, and
    // the league from the race. With no config the league count is taken as 1, so a raise then
    // ends in league 1.
    RegattaCheats::RecreatedBoat boat{.RealSpent = clan->RealSpentSum(),
                                      .Level = own->Level(),
                                      .Name = own->Name(),
                                      .League = RegattaCheats::ChosenLeague(
                                          action, race->League(), config ? config->RegattaLeagueConfigs().size() : 1),
                                      .Logo = own->Logo(),
                                      .Players = clan->Players()};
    // The choice goes by the action and not by the resulting league. Lowering a boat that is
    // already in league 1 leaves it there but still gives it newly created tasks.
    if (action == RecreateRegattaCheatAction::DoNotChangeLeague) {
      boat.Tasks = own->Tasks();
    } else if (const auto provider = As<RegattaProvider>(regatta)) {
      const Ref<RegattaTaskFactory> factory = provider->CreateTaskFactory();
      // Must be set before CreateAllTasks, so that the tasks are made for the league the boat is
      // going to and not the one it leaves.
      factory->League = boat.League;
      boat.Tasks = co_await factory->CreateAllTasks();
    }
    co_await SendDebug(DebugRequest::Recreate, std::move(parameters), RegattaCheats::RecreateBoatText(boat));
  }

  // Stored with the cheat, so one class can serve all three actions, each as its own entry. The
  // default keeps the league.
  RecreateRegattaCheatAction _cheatAction = RecreateRegattaCheatAction::DoNotChangeLeague;

  STORED(RecreateRegattaCheat, BaseCheat, _cheatAction);
};

class AddBoatToRegattaPopupModel final : public BaseUiElementModel {};

// Four figures of a rival boat that the server adds to the clan's race.
class AddBoatToRegattaPopup final : public BaseUiElement<AddBoatToRegattaPopupModel> {
public:
  static constexpr char REQUEST_KEY[] = "AddBoatToRegattaPopup";

private:
  Task<> OnCreateElement() override {
    // The base class finishes its own creation first; the starting figures and the handler follow.
    co_await BaseUiElement::OnCreateElement();
    _prevBuoysReached->SetTextWithoutNotify("0");
    _level->SetTextWithoutNotify("10");
    _realSpent->SetTextWithoutNotify("10");
    _scoreDone->SetTextWithoutNotify("10");
    EngineEvents() += _apply->OnClick.Subscribe(this, &AddBoatToRegattaPopup::Apply);
  }

  // The regatta and the clan are looked up at the tap and not when the popup opens, since either
  // may have gone in the meantime.
  void Apply() {
    if (NetworkUtility::IsStateImmutable()) return;
    const Ref<RegattaSeasonInfo> info = CurrentRegatta();
    const Ref<NeighborhoodModel> clan = Clan();
    if (!info || !clan) return;
    const auto prevBuoys = ParseCheatInteger(_prevBuoysReached->Text());
    const auto level = ParseCheatInteger(_level->Text());
    const auto realSpent = ParseCheatInteger(_realSpent->Text());
    const auto scoreDone = ParseCheatInteger(_scoreDone->Text());
    // One unreadable figure stops the whole request, so no boat is sent with a made-up value in
    // its place.
    if (!prevBuoys || !level || !realSpent || !scoreDone) return;
    // The task receives a counted reference to the popup, which keeps it alive until the answer is
    // in. Every tap that gets this far is a request of its own with its own "uniqueID".
    Send(Ref<AddBoatToRegattaPopup>(this), DebugParameters(*info, clan->Id()),
         RegattaCheats::AddedBoatText(*prevBuoys, *level, *realSpent, *scoreDone))
        .Forget();
  }

  static Task<> Send(Ref<AddBoatToRegattaPopup> self, RequestParameters parameters, std::string boat) {
    co_await SendDebug(DebugRequest::AddBoat, std::move(parameters), std::move(boat));
    // SendDebug returns normally after a logged failure, so the popup closes then too. A
    // cancellation leaves through the exception and skips this line.
    self->Hide();
  }

  Ref<InputField> _prevBuoysReached;
  Ref<InputField> _level;
  Ref<InputField> _realSpent;
  Ref<InputField> _scoreDone;
  Ref<Button> _apply;

  STORED(AddBoatToRegattaPopup, BaseUiElement, _prevBuoysReached, _level, _realSpent, _scoreDone, _apply);
};

class AddBoatToRegattaCheat final : public BaseCheat {
  bool IsActive() const override { return CurrentRegatta() != nullptr; }

  void Use() override {
    ShowElementCommand(New<AddBoatToRegattaPopupModel>(), true, _popupReference, UiElementLayer::Default)
        .Execute()
        .Forget();
  }

  // Handed to the show command along with the model, so the popup to open is chosen by the stored
  // data of the cheat.
  AssetReference _popupReference;

  STORED(AddBoatToRegattaCheat, BaseCheat, _popupReference);
};

class RegattaStartNextRegatta final : public BaseCheat {
  bool IsActive() const override {
    const auto regatta = Regatta();
    const auto next = regatta ? regatta->FindNextRegattaInfo() : nullptr;
    // The start must lie strictly ahead. In its last 10 seconds the cheat is still active, but
    // using it changes nothing, because the clock is already close enough.
    return next && next->StartDate() > ITimeService::Now();
  }

  void Use() override {
    const auto regatta = Regatta();
    // The next regatta is looked up again and checked, not assumed from an earlier IsActive.
    if (const auto next = regatta ? regatta->FindNextRegattaInfo() : nullptr) JumpToJustBefore(next->StartDate());
  }

  STORED(RegattaStartNextRegatta, BaseCheat);
};

class RegattaFinishCurrentRegatta final : public BaseCheat {
  bool IsActive() const override {
    const auto current = CurrentRegatta();
    // The end itself still counts as running. As with the start, a use in the last 10 seconds has
    // no effect.
    return current && ITimeService::Now() <= current->EndDate();
  }

  void Use() override {
    if (const auto current = CurrentRegatta()) JumpToJustBefore(current->EndDate());
  }

  STORED(RegattaFinishCurrentRegatta, BaseCheat);
};

class RegattaOneStepToCompleteTaskCheat final : public BaseCheat {
  bool IsActive() const override {
    const auto regatta = Regatta();
    return regatta && regatta->CurrentTask();
  }

  void Use() override {
    const auto regatta = Regatta();
    // The task may have ended since IsActive was asked, so it is fetched and checked again;
    // without one nothing happens.
    if (const auto task = regatta ? regatta->CurrentTask() : nullptr) task->CheatOneStepToComplete();
  }

  STORED(RegattaOneStepToCompleteTaskCheat, BaseCheat);
};

class RegattaCompleteTaskCheat final : public BaseCheat {
  bool IsActive() const override {
    const auto regatta = Regatta();
    return regatta && regatta->CurrentTask();
  }

  void Use() override {
    const auto regatta = Regatta();
    // Same lookup as in the one-step cheat, but the task is told to complete outright.
    if (const auto task = regatta ? regatta->CurrentTask() : nullptr) task->CheatComplete();
  }

  STORED(RegattaCompleteTaskCheat, BaseCheat);
};

class LogRegattasCalendarCheat final : public BaseCheat {
  void Use() override {
    const auto regatta = Regatta();
    const auto current = ProfileServiceUtility::GetModel<ICurrentRegattaModel>();
    // With no current regatta in the profile the epoch is printed as its start, so the line keeps
    // its form.
    Log::Info(Format("[Regatta] current time: {0}, current regatta startTime: {1}", ITimeService::Now().ToText(),
                     current ? current->StartTime().ToText() : DateTime::UnixEpoch().ToText()));
    const auto config = regatta ? regatta->Config() : nullptr;
    // Without a provider or its config the log ends after the line above.
    if (!config) return;
    for (const Ref<RegattaSeasonInfo>& info : config->RegattaSeasonInfos()) {
      if (!info) continue;
      // One line for each race in the config's order: start, end, season uid and the race's index
      // in the season. A race without a season config shows an empty uid.
      Log::Info(Format("[Regatta] {0} - {1}, {2}, {3}", info->StartDate().ToText(), info->EndDate().ToText(),
                       info->RegattaSeasonConfig() ? info->RegattaSeasonConfig()->Uid() : std::string(),
                       info->SeasonRegattaIndex()));
    }
  }

  STORED(LogRegattasCalendarCheat, BaseCheat);
};

// Forgets the clan in the player's own state; the clan's records on the server are left as they are.
class ClearNeighborhoodIdCheat final : public BaseCheat {
  void Use() override {
    Log::Info("ClearNeighborhoodIdCheat Resetting neighborhood id to 0 by cheat");
    // The update is not awaited, so the log line above tells that the reset was asked for, not
    // that it is done.
    UpdateModelCommand<IStateModel>([](Ref<IStateModel> state) { state->SetNeighborhoodId(0); }).Execute().Forget();
  }

  STORED(ClearNeighborhoodIdCheat, BaseCheat);
};

// The popup and the cheats are registered here. AddBoatToRegattaPopupModel has no STORED line and
// is created in code, so it is absent.
REGISTER_STORED(RecreateRegattaCheat);
REGISTER_STORED(AddBoatToRegattaPopup);
REGISTER_STORED(AddBoatToRegattaCheat);
REGISTER_STORED(RegattaStartNextRegatta);
REGISTER_STORED(RegattaFinishCurrentRegatta);
REGISTER_STORED(RegattaOneStepToCompleteTaskCheat);
REGISTER_STORED(RegattaCompleteTaskCheat);
REGISTER_STORED(LogRegattasCalendarCheat);
REGISTER_STORED(ClearNeighborhoodIdCheat);

}  // namespace Tidewell
