#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "engine/host/headless_host.h"
#include "tools/journey/error_watch.h"

namespace Tidewell {

// One script played on a fresh device: an engine with no window, an empty data folder and, once started, the game.
class Journey {
public:
  // Against another server, the journey plays on the real clock, and its data may be kept in a folder of its own.
  struct Options {
    std::string DataFolder;  // A fresh temporary one when empty.
    std::string ServerUrl;
    std::string CaFile;
    std::optional<uint64_t> Seed;  // Of the game's random draws (1 when none); each later start goes on from it.
  };

  Journey(std::string file, std::string screenshotFolder, Options options = {});

  // False when a step has failed or an error that nobody allowed was logged; it prints where, and takes a screenshot.
  bool Play();
  // Notes in the data folder the time at which the farm was left, for the window to open it then, and names the farm
  // that the folder holds: the one the journey ended with, which is the last that a `start with` gave.
  void Keep() const;

  void StartGame();
  void QuitGame(TimeSpan timeAway = {});
  // Quits, and the next start is on another device of the same player: a new device id, no preferences and an empty
  // secure store, with the same server.
  void QuitToANewDevice();
  GameApplication& Game();
  bool HasGame() const { return _game.has_value(); }

  void AllowErrors(std::string text) { _allowedErrors.push_back(std::move(text)); }
  ErrorWatch& Log() { return _log; }
  // Throws when an error that nobody allowed has been logged.
  void RequireCleanLog();

  void TakeScreenshot(const std::string& name) const;
  std::string PathBesideScript(const std::string& path) const;
  const std::string& DataFolder() const {
    return _options.DataFolder.empty() ? _dataFolder.Path() : _options.DataFolder;
  }
  bool IsOnRealClock() const { return !_options.ServerUrl.empty(); }

  GameApplication::Options GameOptions;
  // The farm is left in the data folder for the window, which is told the state and the time it was left at.
  bool KeepsFarm = false;
  // Otherwise the offers server sells nothing, and no offer comes over a journey that is about something else.
  bool SellsOffers = false;
  // Otherwise the events schedule is switched off, and no island opens over a journey that is about something else.
  bool RunsEvents = false;
  // Otherwise the locations server lists nothing, and no beach bar opens over a journey about something else.
  bool ListsLocations = false;
  // What the news feed lists instead of its own list, from a `server news` step on.
  std::optional<std::string> NewsList;
  // Otherwise the battle pass feed offers no season, so that no start popup opens over a farm of level 7 or more.
  bool RunsBattlePasses = false;
  // The A/B test groups that the server gives the player, each "test:cohort"; none otherwise.
  std::vector<std::string> Cohorts;
  // The language that the device speaks from now on, such as "de", which the store's sheets and prices follow; the
  // virtual clock's own otherwise.
  std::string DeviceLanguage;

  // Figures that a fixture has read from the content, for `expect state PATH $NAME` and `expect $NAME`.
  std::map<std::string, Json> Values;
  const Json& Value(const std::string& name) const;

  // The screen's size from the first step on, until a `size` step changes it; the host's own otherwise.
  std::optional<Vector2Int> ScreenSize;

private:
  std::string _file;
  std::string _screenshotFolder;
  Options _options;
  std::vector<std::string> _allowedErrors;
  TemporaryFolder _dataFolder;
  ErrorWatch _log;
  std::optional<HeadlessHost> _host;
  std::optional<GameApplication> _game;
  Json _leftFarm;  // As the local server held it when the game last quit, while the farm is kept.
};

}  // namespace Tidewell
