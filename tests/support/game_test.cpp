/*
 * Starts, stops and restarts the real game on the test's engine. `BeginGame` applies the settings
 * and creates the game, and `RunUntilLaunched` steps it to its launch message, so options and
 * content have to be set before the start.
 */
#include "tests/support/game_test.h"

#include "app/local_server_transport.h"
#include "engine/host/exit_delay.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/network/commands/reload_game_command.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "server/local_server.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

void GameTest::StartGame() {
  BeginGame();
  RunUntilLaunched();
}

void GameTest::BeginGame() {
  if (!_content.empty()) UseOwnPack();
  if (HasConsented) AdSdk::SetHasUserConsent(true);
  _game.emplace(GameOptions);
  // Only a server within the game can be quietened, and it exists only once the game does; this
  // comes before any frame is stepped here, so the launch meets the quiet feeds.
  if (GameOptions.ServerUrl.empty() && _game->Server().HasServer())
    _game->Server().Server().QuietFeedsBut({.Offers = SellsOffers,
                                            .EventsSchedule = RunsEvents,
                                            .Locations = ListsLocations,
                                            .BattlePasses = RunsBattlePasses});
}

void GameTest::UseOwnPack() {
  ContentFiles content = _content;
  // `merge` keeps keys that are already there, so the test's files win over those of the same path
  // in the folder. It works on a copy, as a restart packs `_content` again.
  content.merge(ReadContentFolder("content"));
  GameOptions.ContentFolder = _ownPack.emplace().Path();
  WritePack(MakePack(std::move(content)), GameOptions.ContentFolder);
}

void GameTest::RunUntilLaunched() {
  Await(WaitForMessage<Message::Other::ApplicationLaunched>());
  if (PassesTheGreeting) PassTheGreeting();
}

void GameTest::PassTheGreeting() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  if (!elements) return;
  const auto dialogs = elements->GetHandlers(
      [](const Ref<IUiElementHandler>& handler) { return handler && Is<DialogPopupModel>(handler->Model()); });
  if (dialogs.empty()) return;
  for (const auto& dialog : dialogs) Await(HideElementCommand(dialog->Model()).Execute());
  Step(3);
}

void GameTest::StopGame() {
  // The exit is stepped through while the game still exists; destroying it first would cut that
  // short.
  RunExit([this] { Step(); });
  _game.reset();
}

void GameTest::RestartGame(TimeSpan later) {
  // The game is taken down before the engine it runs on is replaced.
  StopGame();
  RestartEngine(later);
  StartGame();
}

void GameTest::ReloadGame() {
  Await(ReloadGameCommand().Execute());
  if (PassesTheGreeting) PassTheGreeting();
}

}  // namespace Tidewell
