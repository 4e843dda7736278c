#pragma once

#include <tuple>

#include "base/events/subscription.h"
#include "game/core/services/base_service.h"
#include "game/services/content/preloading/i_preloading_service.h"
#include "game/services/content/preloading/preloading_module.h"

namespace Tidewell {

class IPermanentExpeditionDescriptionConfig;

// Preloads in the background, once the game has loaded: the event locations of the player's state, and along the
// chain of permanent expeditions the one the player is on, the next, or the first.
class PreloadingService final : public BaseService, public IPreloadingService {
public:
  using PermanentLocations =
      std::tuple<Ref<IPermanentExpeditionDescriptionConfig>, Ref<IPermanentExpeditionDescriptionConfig>,
                 Ref<IPermanentExpeditionDescriptionConfig>>;  // Current, next, first.

  Task<> StartPreloading(std::string uid, PreloadingType preloadingType, Ref<PreloaderParameters> parameters) override;

  const Ref<PreloadingModule>& Module() const { return _preloadingModule; }

  // Which permanent expeditions to preload for what the player owns.
  static PermanentLocations GetPermanentLocationsToPreload();

private:
  Task<> OnRun() override;
  void OnRelease() override;

  void PreloadEventLocations();
  void PreloadBattlePasses();
  void PreloadBattlePass(const std::string& uid);
  void UpdatePreloadPermanentLocations();
  void Process(const std::string& uid, PreloadingType type, PreloadingPriority priority);

  Ref<PreloadingModule> _preloadingModule;
  Subscriptions _disposable;

  STORED(PreloadingService, BaseService);
};

}  // namespace Tidewell
