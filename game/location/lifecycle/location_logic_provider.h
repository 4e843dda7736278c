#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/events/event.h"
#include "game/core/providers/base_provider.h"
#include "game/location/expedition/expedition_logic.h"
#include "game/location/lifecycle/location_type.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class ICompendiumModule;
class ILocationModel;

// The rules of the location that is loaded.
class ILocationLogicProvider : public LogicProviderInterface<ILocationLogicProvider> {
public:
  virtual LocationType GetLocationType() const = 0;
  virtual const Ref<ILocationModel>& GetLocationModel() const = 0;
};

// Tell the kinds of location logic apart.
class ITownLocationLogic : public virtual Object {};
// The underwater map's: how deep the dive has come, and its compendium.
class IUnderwaterLocationLogic : public virtual Object {
public:
  // The largest tile row among the tiles that the last uncovering looked at.
  virtual int DivingDepth() const = 0;
  virtual Ref<ICompendiumModule> CompendiumModule() const = 0;
  // The location's grid is known, so cells have world positions.
  virtual bool CanGetWorldPosition() const = 0;
};
// The eco park's: it opens a region once its price is paid.
class IEcoParkLocationLogic : public virtual Object {
public:
  virtual Task<> UnlockRegion(std::string regionUid) = 0;
};
class BattlePassReward;
class IBattlePass;
// The battle pass map while it is loaded.
class IBattlePassLocationLogic : public virtual Object {
public:
  virtual Ref<IBattlePass> BattlePass() const = 0;
  // In track order, drawn rewards in place of their placeholders.
  virtual const std::vector<Ref<BattlePassReward>>& AllRewards() const = 0;
};

class BaseLocationItemConfig;
class DecorationEventPhase;
enum class DecorationEventPhaseStatus : int32_t;

// A phase of a decoration event with its status for the player's stars at the moment it was asked.
struct DecorationPhaseStatus {
  const DecorationEventPhase* PhaseConfig = nullptr;
  DecorationEventPhaseStatus Status{};
};

// The beach bar's rules as its items, its narrative and its interface see them: which group of decorations may be
// restored now, and which reward phase the player is in.
class IDecorationLocationLogic : public virtual Object {
public:
  // Raised when a progress update finds a current stage.
  virtual Event<>& ProgressUpdated() = 0;
  // The decorations of the current stage; null before the first update.
  virtual const std::vector<Ref<BaseLocationItemConfig>>* CurrentProgressStage() const = 0;
  virtual void UpdateProgress() = 0;
  // The first phase in progress, else the last; null when there are no phases.
  virtual const DecorationEventPhase* GetCurrentRewardPhase() const = 0;
  virtual std::vector<DecorationPhaseStatus> Phases() const = 0;
};

// The leaderboard event's maps, which are played as expedition maps.
class IOlympiaLocationLogic : public virtual IExpeditionLogic,
                              public virtual ITiledLocationLogic,
                              public virtual IEventLocationLogic {};

// Starts once the location takes input and has its items.
class BaseLocationLogicProvider : public BaseProvider, public ILocationLogicProvider {
public:
  LocationType GetLocationType() const override;
  const Ref<ILocationModel>& GetLocationModel() const override { return _locationModel; }

protected:
  Task<> OnRun() override;

private:
  Ref<ILocationModel> _locationModel;
};

class ILocationModule;

// The loaded location's logic and module, asked for by what they are.
namespace LocationLogicProviderExtension {

// Null for none, for one that has gone, and for one that is no T.
template <class T>
Ref<T> GetLogic(const Ref<ILocationLogicProvider>& provider) {
  return Alive(provider) ? As<T>(provider) : nullptr;
}

// The first module of the events provider under the current location's uid that passes the test; null elsewhere.
Ref<ILocationModule> GetModule(const std::function<bool(const Ref<ILocationModule>&)>& isOfType);

template <class T>
Ref<T> GetModule() {
  return As<T>(GetModule([](const Ref<ILocationModule>& module) { return Is<T>(module); }));
}

}  // namespace LocationLogicProviderExtension

}  // namespace Tidewell
