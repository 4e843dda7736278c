#include "app/local_server_transport.h"
#include "engine/assets/assets.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/scene/scene.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/state/state_commands.h"
#include "game/ui/framework/service/ui_service.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// JSON in the line, or the name of a file beside the script.
Json ReadGivenState(const Journey& journey, const std::string& given) {
  const auto text = given.starts_with('{') ? given : ReadFile(journey.PathBesideScript(given));
  if (!text) throw Error("there is no file " + given);
  return Json::Parse(*text, Json::Syntax::WithComments);
}

// A conversation that waits behind another popup (an island's start popup comes first) is not on yet: its turn comes
// when that one closes.
bool DialogIsOn() {
  const auto ui = Session::Service::TryGet<IUiService>();
  return ui && ui->ElementIsShown<DialogPopupModel>() && LookFor("DialogPopupModel").IsVisible;
}

// A new farm opens with a greeting. Unless the journey is about it, the player taps through it, as a newcomer does.
void ListenToTheGreeting() {
  for (int taps = 0; taps < 8 && DialogIsOn(); ++taps) {
    Player::Tap("DialogPopupModel");
    Player::Wait(400ms);
  }
}

enum class Greeting { TapThrough, Stay };

void AwaitLaunch() {
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  Player::WaitUntil([&] { return launch.IsSucceeded(); }, [] { return "the game has not finished loading"; }, 60s);
}

// A server of its own takes the state as the game would replace it, and the game then starts on it. The new farm's
// first changes go out before, so that none of them lands on the state given.
void GiveStateToTheServer(Journey& journey, Json state) {
  Player::Wait(5s);
  const PlayerIdentifier player = EnvironmentUtility::GetPlayerIdentifier();
  state.Set("_id", player.Id());
  const Task<std::string> write = SetStateCommand(player, state.ToText()).Execute();
  Player::WaitUntil([&] { return write.IsDone(); }, [] { return "the server has not taken the state"; }, 30s);
  if (!write.IsSucceeded()) throw Error("the server refused the state");
  journey.QuitGame(TimeSpan());
  journey.StartGame();
  AwaitLaunch();
}

void StartAndWait(Journey& journey, std::optional<Json> state = std::nullopt,
                  Greeting greeting = Greeting::TapThrough) {
  journey.StartGame();
  AdSdk::SetHasUserConsent(true);
  const bool isOwnServer = journey.IsOnRealClock();
  if (state && !isOwnServer) journey.Game().Server().SetPlayerState(*state);
  AwaitLaunch();
  if (state && isOwnServer) GiveStateToTheServer(journey, *std::move(state));
  if (greeting == Greeting::TapThrough) ListenToTheGreeting();
}

}  // namespace

JOURNEY_STEP(Start, "start") {
  StartAndWait(journey, std::nullopt, words.Take("greeted") ? Greeting::Stay : Greeting::TapThrough);
}

JOURNEY_STEP(StartWith, "start with") { StartAndWait(journey, ReadGivenState(journey, words.Rest())); }

// Without waiting for the game to load, which it may never do with the state given.
JOURNEY_STEP(Launch, "launch") {
  const std::optional<Json> state =
      words.Take("with") ? std::optional(ReadGivenState(journey, words.Rest())) : std::nullopt;
  journey.StartGame();
  if (state) journey.Game().Server().SetPlayerState(*state);
}

// After a `launch`, once the town is there: the greeting comes, and the player taps through it.
JOURNEY_STEP(PassTheGreeting, "pass the greeting") {
  Player::WaitUntil(DialogIsOn, [] { return "no conversation greets the player"; }, 60s);
  ListenToTheGreeting();
}

JOURNEY_STEP(Quit, "quit") { journey.QuitGame(words.Take("for") ? words.Duration() : TimeSpan()); }

JOURNEY_STEP(Restart, "restart") {
  journey.QuitGame(words.Take("after") ? words.Duration() : TimeSpan());
  StartAndWait(journey, std::nullopt, words.Take("greeted") ? Greeting::Stay : Greeting::TapThrough);
}

// Another device of the same player: a new device id, no preferences and an empty secure store, against the same
// server, whose database stays.
JOURNEY_STEP(RestartOnANewDevice, "restart on a new device") {
  journey.QuitToANewDevice();
  StartAndWait(journey, std::nullopt, words.Take("greeted") ? Greeting::Stay : Greeting::TapThrough);
}

JOURNEY_STEP(Scene, "scene") {
  Assets::Mount(OpenAssetFolder(journey.PathBesideScript(words.Text())));
  Scene::Load(Assets::Load<SceneObject>(words.Text()));
}

}  // namespace Tidewell
