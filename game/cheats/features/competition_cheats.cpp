/*
 * Lets testers act on the bots of a competition room, and pad the leaderboard with rows of their
 * own. The add, score and clear commands build parameters and hand them to one sender, which loads
 * the player's level first and then posts, checks the answer and logs what fails. The cheats take
 * the room from the running underwater event, do nothing when there is none, and start their
 * command without waiting for it. Removal goes row by row through the leaderboard the event's
 * module gives. The made-up rows take another path: they are a list in the cheat service's
 * container, and no request is sent for them.
 */
#include <algorithm>
#include <functional>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/loop/engine.h"
#include "game/cheats/features/competition_cheat_commands.h"
#include "game/core/collections/data_container.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/time_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/competition/location_event_commands.h"
#include "game/events/locations/competition/location_event_request.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/locations/location_model.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

namespace {

// Shared by the calls that go through Send, which differ in their path: "get", "add-bots-score"
// and "clear-bots-score".
constexpr char Server[] = "location_competition";
// A row whose user uid begins with this is passed over when bots are removed. The test holds only
// while the made-up rows get such uids.
constexpr char FakeRowPrefix[] = "fake:";

std::string PlayerId() { return Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id(); }

// The level may have to be waited for, so Send fetches it and gives it to Parameters, which can
// then stay a plain call with the level as an argument.
Task<int> LoadLevel() { co_return (co_await Session::Provider::RunAndGet<IUserLevelProvider>())->LevelCount(); }

// The fixed head of the three calls; "id" leads, as the server needs it to tell whose call it is.
CommonModifier WriteHead(RequestParameters& parameters, int level) {
  // The modifier writes into the caller's parameters and is handed back so that the caller can go
  // on in the same chain: the bot call adds a spend of 0 and a name, the score call the spend
  // alone, the clear call nothing.
  CommonModifier common(parameters);
  common.WriteId(PlayerId()).WriteEnvironment().WriteApplicationName().WriteSocialNetwork("fb").WriteTable("table");
  common.WriteLevel(level).WriteRequestId("ignore").WriteExtraParameters("user");
  return common;
}

// The member differs by call: a new bot passes its own number, while the score and clear calls
// pass the model's own user uid, since they are about the whole room. The model is taken by
// reference, so a command must hold one that is not null before its Parameters runs.
void WriteRoom(RequestParameters& parameters, const ILocationModel& model, const std::string& member) {
  LocationEventModifier(parameters)
      .TimeLapse(0)
      .LocationUid(model.Uid())
      .CompetitionUserUid(member)
      .LocationEndTime(ToServerTime(model.EndTime()))
      .Room(model.CompetitionRoomUid());
}

// Sends a call, its parameters made for the player's level and the tester written after them; a failure is logged
// under the command's name.
Task<> Send(std::string name, std::string path, std::function<RequestParameters(int level)> parameters) {
  // The level load and the building of the parameters stand inside the try as well, so a failure
  // there is logged in the same way as one of the request. The arguments are taken by value
  // because this coroutine goes on after the Execute that called it has returned.
  try {
    RequestParameters written = parameters(co_await LoadLevel());
    CommonModifier(written).WriteTester();
    // The parameters are built once, before the request is made, so a repeat of the request
    // carries the same bot number and does not name a second bot.
    const std::string answer = co_await RequestBuilder::BuildPost(
                                   Uri::Create(Server, path), std::move(written), Channel::QueueExpeditionsCritical,
                                   {.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000)})
                                   ->SendRequest();
    // A refusal comes as an answer; the tester reads it in the log as any other failure.
    if (const auto refusal = RequestExtensions::RefusalOf(answer)) throw Error("refused: " + *refusal);
  } catch (...) {
    // A cancelled wait is no failure of the command, so it is passed on without a line in the log.
    if (!IsCancellation(std::current_exception()))
      Log::Error(Format("{0} {1}", name, MessageOf(std::current_exception())));
    // Thrown again so that a caller who awaits Execute learns of the failure; swallowed here, the
    // call would look as if it had succeeded.
    throw;
  }
}

// The underwater event's module, when one runs and this is no live environment.
Ref<IUnderwaterLocationModule> UnderwaterModule() {
  // The cheats that act on the underwater room, and the removal command, get their location
  // through this method, so this one comparison keeps them all idle on "prod". It comes first,
  // before the provider is even looked up.
  if (EnvironmentUtility::Environment() == "prod") return nullptr;
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) return nullptr;
  return EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*provider, "");
}

// Folds the missing module and the missing model into one null, so that a cheat needs a single
// test before it builds a command around the model.
Ref<ILocationModel> UnderwaterModel() {
  const auto module = UnderwaterModule();
  return module ? As<ILocationModel>(module->Model()) : nullptr;
}

// Null both when there is no cheat service and when cheats are switched off, so the code that adds
// or empties the rows does nothing in either case.
Ref<IDataContainer> FakeRowsContainer() {
  const auto cheats = CheatUtility::Service();
  return cheats && cheats->IsCheatEnabled() ? cheats->AbstractContainer() : nullptr;
}

// Reads the stored list, or starts an empty one, appends to it and puts the whole list back under
// the same key. Rows add up over uses: with 3 stored and a count of 50, 53 are written back.
void AddFakeRows(size_t count) {
  const auto container = FakeRowsContainer();
  if (!container) return;
  LocationEventTopRows rows = container->TryGetValue<LocationEventTopRows>(Global::Preferences::CHEAT_FAKE_TOP)
                                  .value_or(LocationEventTopRows{});
  for (size_t i = 0; i < count; ++i) rows.push_back(New<LocationEventTopElement>(true));
  container->AddValue(Global::Preferences::CHEAT_FAKE_TOP, std::move(rows));
}

}  // namespace

// The number serves twice, as name and as member: 4217 gives the user name "bot_4217" and the
// member uid "4217". It comes in as an argument, so the draw stays in Execute.
RequestParameters AddCompetitionBotCheatCommand::Parameters(int level, int botNumber) const {
  RequestParameters parameters;
  WriteHead(parameters, level).WriteRealSpend(0).WriteUserName(Format("bot_{}", botNumber));
  WriteRoom(parameters, *_locationModel, std::to_string(botNumber));
  // The limit is only sent along; nothing here counts the members of the room. The bot starts with
  // a score of 0.
  LocationEventModifier(parameters).Score(0).PlayerLimit(_playerLimit).ForceAddBot(true);
  return parameters;
}

Task<> AddCompetitionBotCheatCommand::Execute(this AddCompetitionBotCheatCommand self) {
  // The lambda keeps its own copy of the command, because Send calls it after the level has
  // loaded, when the temporary that a cheat made is already gone.
  return Send(NAME, "get", [self](int level) {
    // Drawn when the lambda runs, so each Execute gets a fresh number, even on a copy of the same
    // command.
    return self.Parameters(level, Engine::Current().GetRandom().Range(0, 100'000'000));
  });
}

AddCompetitionBotsScoreCheatCommand::AddCompetitionBotsScoreCheatCommand(Ref<ILocationModel> locationModel, int score)
    : _networkEnvironmentService(Session::Service::Get<INetworkService>()),
      _locationModel(std::move(locationModel)),
      _score(score) {}

// The score sent is the amount to add, not a new total: with _score at 50, a bot that has 120
// should end at 170.
RequestParameters AddCompetitionBotsScoreCheatCommand::Parameters(int level) const {
  RequestParameters parameters;
  WriteHead(parameters, level).WriteRealSpend(0);
  WriteRoom(parameters, *_locationModel, _locationModel->CompetitionUserUid());
  LocationEventModifier(parameters).Score(_score);
  return parameters;
}

Task<> AddCompetitionBotsScoreCheatCommand::Execute(this AddCompetitionBotsScoreCheatCommand self) {
  return Send(NAME, "add-bots-score", [self](int level) { return self.Parameters(level); });
}

ClearCompetitionBotsScoreCheatCommand::ClearCompetitionBotsScoreCheatCommand(Ref<ILocationModel> locationModel)
    : _networkEnvironmentService(Session::Service::Get<INetworkService>()), _locationModel(std::move(locationModel)) {}

// No score is written, unlike in the other two calls; the path alone tells the server what to do
// with the bots.
RequestParameters ClearCompetitionBotsScoreCheatCommand::Parameters(int level) const {
  RequestParameters parameters;
  WriteHead(parameters, level);
  WriteRoom(parameters, *_locationModel, _locationModel->CompetitionUserUid());
  return parameters;
}

Task<> ClearCompetitionBotsScoreCheatCommand::Execute(this ClearCompetitionBotsScoreCheatCommand self) {
  return Send(NAME, "clear-bots-score", [self](int level) { return self.Parameters(level); });
}

Task<> RemoveUnderwaterBotsCheatCommand::Execute(this RemoveUnderwaterBotsCheatCommand) {
  const auto module = UnderwaterModule();
  if (!module) co_return;
  const auto model = As<ILocationModel>(module->Model());
  if (!model) co_return;
  // Two things can be missing afterwards: the result of the wait itself, and the leaderboard
  // inside it. Either one ends the command with no call made.
  const auto top = co_await SafeAwait(module->GetLeaderboardTop(), Session::Token());
  if (!top || !*top) co_return;
  for (const Ref<LocationEventTopElement>& row : (*top)->CompetitionTop()) {
    // The testers' made-up rows live in this game alone; the server has nothing of them to remove.
    if (!row || !row->IsBot() || !row->UserUid() || row->UserUid()->starts_with(FakeRowPrefix)) continue;
    // Each row gets a request of its own. The calls are not awaited, so one object shared by the
    // loop could have its uid changed while an earlier call still needs it.
    auto request = New<RemovePlayerRequest>(model, row->UserUid());
    request->Tester = EnvironmentUtility::OwnUserId();
    // Not waiting lets the loop go on to the next bot whatever becomes of this call.
    LocationEventRemovePlayerCommand(request).Execute().Forget();
  }
}

class AddUnderwaterBotCheat final : public BaseCheat {
  void Use() override {
    // The 30 is the member limit that the server is given for the room.
    if (const auto model = UnderwaterModel()) AddCompetitionBotCheatCommand(model, 30).Execute().Forget();
  }

  STORED(AddUnderwaterBotCheat, BaseCheat);
};

class AddCompetitionBotsScorePopupModel final : public BaseUiElementModel {
public:
  int PredefinedQuantity = 0;
  // Resolved when the cheat is used, so Apply acts on the room that was current when the popup
  // opened.
  Ref<ILocationModel> LocationModel;
};

// The score that every bot of the room gets; a typed negative gives none.
class AddCompetitionBotsScorePopup final : public BaseUiElement<AddCompetitionBotsScorePopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _quantityInputField->SetTextWithoutNotify(std::to_string(Model()->PredefinedQuantity));
    // The text was set without notifying, and the handler is not subscribed yet, so the check is
    // run by hand. Without it the amount would stay at 0 while the field showed the predefined
    // one.
    Validate(_quantityInputField->Text());
    EngineEvents() += _apply->OnClick.Subscribe(this, &AddCompetitionBotsScorePopup::Apply);
    EngineEvents() += _quantityInputField->OnValueChanged.Subscribe(this, &AddCompetitionBotsScorePopup::Validate);
  }

  // Text that is no integer switches the button off and leaves the last amount as it was. After 25
  // and then "-5", the button stays on and the amount is 0.
  void Validate(std::string text) {
    const auto value = ParseCheatInteger(text);
    _apply->SetInteractable(value.has_value());
    if (value) _currentQuantity = std::max(0, *value);
  }

  // The popup closes whether or not there was a room to send to, and without waiting for the
  // server's reply.
  void Apply() {
    if (Model()->LocationModel)
      AddCompetitionBotsScoreCheatCommand(Model()->LocationModel, _currentQuantity).Execute().Forget();
    Hide();
  }

  Ref<InputField> _quantityInputField;
  Ref<Button> _apply;
  int _currentQuantity = 0;

  STORED(AddCompetitionBotsScorePopup, BaseUiElement, _quantityInputField, _apply);
};

class AddUnderwaterBotsScoreCheat final : public BaseCheat {
  void Use() override {
    const auto model = UnderwaterModel();
    if (!model) return;
    const auto popup = New<AddCompetitionBotsScorePopupModel>();
    popup->PredefinedQuantity = _predefinedQuantity;
    popup->LocationModel = model;
    ShowElementCommand(popup, false).Execute().Forget();
  }

  int _predefinedQuantity = 0;

  STORED(AddUnderwaterBotsScoreCheat, BaseCheat, _predefinedQuantity);
};

class ClearUnderwaterBotsScoreCheat final : public BaseCheat {
  void Use() override {
    if (const auto model = UnderwaterModel()) ClearCompetitionBotsScoreCheatCommand(model).Execute().Forget();
  }

  STORED(ClearUnderwaterBotsScoreCheat, BaseCheat);
};

class RemoveUnderwaterBotsCheat final : public BaseCheat {
  void Use() override {
    // The command looks the module up again when it runs; this test just spares starting it for
    // nothing.
    if (UnderwaterModule()) RemoveUnderwaterBotsCheatCommand().Execute().Forget();
  }

  STORED(RemoveUnderwaterBotsCheat, BaseCheat);
};

class AddEventTopFakeUserCheat final : public BaseCheat {
  void Use() override { AddFakeRows(1); }

  STORED(AddEventTopFakeUserCheat, BaseCheat);
};

class AddFullEventTopFakeUserCheat final : public BaseCheat {
public:
  // Added on each use, not filled up to: two uses in a row add 100 rows.
  static constexpr size_t FAKE_ROWS_COUNT = 50;

private:
  void Use() override { AddFakeRows(FAKE_ROWS_COUNT); }

  STORED(AddFullEventTopFakeUserCheat, BaseCheat);
};

class RemoveTopFakeUserCheat final : public BaseCheat {
  void Use() override {
    // Emptying means storing an empty list under the key. When no list was ever stored, the
    // container is left untouched.
    const auto container = FakeRowsContainer();
    if (container && container->TryGetValue<LocationEventTopRows>(Global::Preferences::CHEAT_FAKE_TOP))
      container->AddValue(Global::Preferences::CHEAT_FAKE_TOP, LocationEventTopRows{});
  }

  STORED(RemoveTopFakeUserCheat, BaseCheat);
};

// Each class above that declares STORED has its line here, the popup included; a new cheat needs
// both.
REGISTER_STORED(AddUnderwaterBotCheat);
REGISTER_STORED(AddCompetitionBotsScorePopup);
REGISTER_STORED(AddUnderwaterBotsScoreCheat);
REGISTER_STORED(ClearUnderwaterBotsScoreCheat);
REGISTER_STORED(RemoveUnderwaterBotsCheat);
REGISTER_STORED(AddEventTopFakeUserCheat);
REGISTER_STORED(AddFullEventTopFakeUserCheat);
REGISTER_STORED(RemoveTopFakeUserCheat);

}  // namespace Tidewell
