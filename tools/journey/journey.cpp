/*
 * Plays one script against a headless engine and carries the player's state from one start of the
 * game to the next. Play hands each line to RunStep together with the journey itself, through
 * which a step can start the game, quit it or change the settings that StartGame reads. The
 * constructor makes the first host and each quit replaces it, so an engine stands ready before the
 * game starts again. The game is taken down before its host, and what the next host needs is read
 * from the old engine first.
 */
#include "tools/journey/journey.h"

#include <cstdio>
#include <filesystem>

#include "app/local_server_transport.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/device/system_language.h"
#include "engine/host/kept_clock.h"
#include "engine/loop/time.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "server/local_server.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

Journey::Journey(std::string file, std::string screenshotFolder, Options options)
    : _file(std::move(file)), _screenshotFolder(std::move(screenshotFolder)), _options(std::move(options)) {
  GameOptions.ServerUrl = _options.ServerUrl;
  GameOptions.CaFile = _options.CaFile;
  HeadlessHost::Options host{.DataFolder = DataFolder(), .RandomSeed = _options.Seed.value_or(1)};
  // With no start time there is no virtual clock, which QuitGame and Keep tell from the engine's
  // VirtualStart.
  if (IsOnRealClock()) host.Start.reset();
  _host.emplace(host);
}

bool Journey::Play() {
  std::string place = _file;
  // A journey plays from the player's defaults, whatever an earlier one in this process switched off.
  Player::SetClosesAds(true);
  try {
    const auto script = ReadFile(_file);
    if (!script) throw Error("there is no such file");
    if (ScreenSize) Screen::SetSize(*ScreenSize);
    for (int number = 1; const std::string& line : Split(*script, "\n")) {
      // Set before the step runs, so that the catch block can name the line; blank lines are
      // counted too.
      place = Format("{}:{}: {}", _file, number++, line);
      RunStep(*this, Trim(line));
      RequireCleanLog();
    }
    place = _file + ": at the end";
    // Quitting inside the try block lets an error logged on the way out fail the journey as well,
    // and stores the farm that Keep describes.
    QuitGame();
    RequireCleanLog();
    return true;
  } catch (const std::exception& error) {
    std::printf("%s\n  FAILED: %s\n", place.c_str(), error.what());
    for (const std::string& line : _log.Errors()) std::printf("  %s\n", line.c_str());
    std::printf("On the screen:\n%s", DescribeScreen().c_str());
    TakeScreenshot("failure");
    return false;
  }
}

void Journey::StartGame() {
  if (!DeviceLanguage.empty()) SystemLanguage::SetCurrent(DeviceLanguage);
  _game.emplace(GameOptions);
  if (!GameOptions.ServerUrl.empty() || !_game->Server().HasServer()) return;
  LocalServer& server = _game->Server().Server();
  server.QuietFeedsBut({.Offers = SellsOffers,
                        .EventsSchedule = RunsEvents,
                        .Locations = ListsLocations,
                        .BattlePasses = RunsBattlePasses});
  if (NewsList) server.SetNews(*NewsList);
  if (!Cohorts.empty()) server.SetAbTests(Cohorts);
}

void Journey::QuitGame(TimeSpan timeAway) {
  _host->Quit();
  if (KeepsFarm && _game && _game->Server().HasServer()) _leftFarm = _game->Server().PlayerState();
  // This refers into the old engine's options, so the next host's are worked out before anything
  // is reset. Started at 10:00, with 90 seconds played and an hour away, the next start is at
  // 11:01:30; a seed of 1 becomes 2.
  const auto& start = Engine::Current().Options().VirtualStart;
  const HeadlessHost::Options next{.DataFolder = DataFolder(),
                                   .ScreenSize = Screen::Size(),
                                   .RandomSeed = Engine::Current().Options().RandomSeed + 1,
                                   .Start = start ? std::optional(*start + Time::RealTime() + timeAway) : std::nullopt};
  _game.reset();
  _host.emplace(next);
}

void Journey::QuitToANewDevice() {
  _host->Quit();
  const HeadlessHost::Options next{.DataFolder = DataFolder(),
                                   .ScreenSize = Screen::Size(),
                                   .RandomSeed = Engine::Current().Options().RandomSeed + 101,
                                   .Start = *Engine::Current().Options().VirtualStart + Time::RealTime()};
  _game.reset();
  // The old host goes before its folder is emptied, and the new one comes only afterwards, so that
  // it starts without the old device's files.
  _host.reset();
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
    if (!entry.path().filename().string().starts_with("server.db")) std::filesystem::remove_all(entry.path());
  _host.emplace(next);
}

void Journey::Keep() const {
  std::string kept = DataFolder();
  if (_leftFarm.IsObject()) {
    const Json* consumables = _leftFarm.Find("consumables");
    const auto count = [&](std::string_view uid, int fallback) {
      return consumables ? consumables->Get<int>(uid, fallback) : fallback;
    };
    kept += Format(": the farm at level {} with {} coins", count("level", 1), count("coin", 0));
  }
  if (const auto& start = Engine::Current().Options().VirtualStart) {
    // After a journey played to its end, the engine is the one QuitGame has just made, so this is
    // the time of that quit; after a failure it is the time the script had reached.
    const DateTime left = *start + Time::RealTime();
    KeptClock::Write(DataFolder(), left);
    kept += ", at game time " + left.ToText();
  }
  std::printf("kept %s\n", kept.c_str());
}

GameApplication& Journey::Game() {
  if (!_game) throw Error("the game has not been started");
  return *_game;
}

void Journey::TakeScreenshot(const std::string& name) const {
  std::filesystem::create_directories(_screenshotFolder);
  const std::string path =
      Format("{}/{}-{}.png", _screenshotFolder, std::filesystem::path(_file).stem().string(), name);
  SaveScreenshot(path);
  std::printf("%s\n", path.c_str());
}

// An absolute path comes back unchanged, since joining it drops the script's folder.
std::string Journey::PathBesideScript(const std::string& path) const {
  return std::filesystem::path(_file).parent_path() / path;
}

void Journey::RequireCleanLog() {
  // The allowed texts stay in force for the rest of the journey, and one text takes out every
  // error that holds it.
  for (const std::string& text : _allowedErrors) _log.Take(text);
  if (!_log.Errors().empty()) throw Error("an error was logged");
}

const Json& Journey::Value(const std::string& name) const {
  const auto value = Values.find(name);
  if (value == Values.end()) throw Error("no fixture has read $" + name);
  return value->second;
}

}  // namespace Tidewell
