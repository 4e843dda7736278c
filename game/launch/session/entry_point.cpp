/*
 * Checks the three configured paths, then hands them to the session and sets off its creation. The
 * order in OnStart matters, because Session::Create loads its configs from the paths set just
 * before.
 */
#include "base/text/format.h"
#include "engine/scene/component.h"
#include "engine/storage/preferences.h"
#include "game/core/session/session.h"

namespace Tidewell {

// The component of the start scene through which the engine starts the game.
class EntryPoint final : public Component {
  void OnValidate() override {
    // The first empty path throws, so one error names one field.
    for (const auto& [name, path] : {std::pair("_pathToLogSettings", _pathToLogSettings),
                                     {"_pathToLaunchGameProcesses", _pathToLaunchGameProcesses},
                                     {"_pathToReleaseGameProcesses", _pathToReleaseGameProcesses}})
      if (path.empty()) throw Error(Format("{} can't be null or empty", name));
  }

  void OnStart() override {
    // The former value is copied before the next line overwrites it; the other way round it would
    // be lost.
    Preferences::SetString("last_open_crash_transactions", Preferences::GetString("open_crash_transactions"));
    Preferences::SetString("open_crash_transactions", "");
    Session::SetBasicResources({_pathToLogSettings, _pathToLaunchGameProcesses, _pathToReleaseGameProcesses});
    // Not awaited: OnStart returns while the launch may still be going on.
    Session::Create().Forget();
  }

  std::string _pathToLogSettings;
  std::string _pathToLaunchGameProcesses;
  std::string _pathToReleaseGameProcesses;

  STORED(EntryPoint, Component, _pathToLogSettings, _pathToLaunchGameProcesses, _pathToReleaseGameProcesses);
};

REGISTER_STORED(EntryPoint);

}  // namespace Tidewell
