#pragma once

#include "game/events/locations/base_event_location_module.h"
#include "game/expeditions/expedition_location_config.h"
#include "game/expeditions/expedition_logic.h"
#include "game/location/modules/base_location_module.h"

namespace Tidewell {

namespace Message::Quest {
struct ClaimReward;
}  // namespace Message::Quest

class IPermanentExpeditionLocationModule : public virtual IEventLocationModule {};

// A permanent expedition of the locations map: reached from the town, completed once by closing its set of quests,
// and closed for good a fixed time after that.
class PermanentExpeditionLocationModule : public BaseLocationModule<ILocationConfig, IExpeditionLogic>,
                                          public virtual IPermanentExpeditionLocationModule,
                                          public CompletableLocationModuleAdapter {
public:
  using BaseLocationModule::BaseLocationModule;
  // Its own close ends the whole location; the completable interface's closes the map.
  using BaseLocationModule::TryCloseLocation;

  Task<bool> TryCompleteLocation() override { return TryCompleteLocationMap(); }

  // The moment it closes: its completion plus the config's time to close.
  DateTime CloseTime() const;

protected:
  Task<bool> TryCloseCompletedLocation(bool load) override { return TryCloseLocationMap(load); }
  void OnSubscribe() override;
  Task<bool> DoTryStartLocation() override;
  Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                         Ref<EventLocationData> eventLocationData) override;
  Task<bool> OnLocationMapEnter(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<bool> OnLocationMapComplete(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  bool IsEndTimeExpired(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) const override;
  void OnStartTimers() override;
  void OnCloseTimerCompleted(Ref<Timer> timer) override;
  Task<> OnCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;

private:
  void OnClaimReward(const Message::Quest::ClaimReward& message);
  void CheckLocationCompletion(const Ref<ILocationConfig>& locationConfig, const Ref<ILocationModel>& locationModel);
  Task<> CloseOnTimer();
  Task<> TryShowCompletePopup(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel);
};

class IReflex;
class ITemporaryExpeditionLocationModule : public virtual IEventLocationModule {};

// A temporary expedition of the events schedule: its maps are cleared one after another until the run ends.
class TemporaryExpeditionLocationModule
    : public BaseEventLocationModule<ITemporaryExpeditionLocationConfig, ITemporaryExpeditionLocationLogicProvider>,
      public virtual ITemporaryExpeditionLocationModule,
      public CompletableLocationModuleAdapter {
public:
  using BaseEventLocationModule::BaseEventLocationModule;
  // Its own close ends the whole run; the completable interface's closes the map and moves on to the next.
  using BaseEventLocationModule::TryCloseLocation;

  Task<bool> TryCompleteLocation() override { return TryCompleteLocationMap(); }

  // The uid of the map that follows in the rotation after the one at `counter`.
  static std::string NextMapUid(const ILocationConfig& config, int counter);
  // The earlier of now and the run's end less the closing phase, never before the first date.
  static DateTime CompletedEndTime(DateTime end, DateTime now, TimeSpan endDuration);

protected:
  Task<bool> TryCloseCompletedLocation(bool load) override { return TryCloseLocationMap(load); }
  Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                         Ref<EventLocationData> eventLocationData) override;
  Task<bool> OnLocationMapComplete(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<bool> OnCloseLocationMap(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  // Only a run of the player's own is left behind with the player on it.
  bool SendsThePlayerHomeWhenClosed() const override;

private:
  Task<> TryStartReflexes(Ref<ILocationConfig> locationConfig);
  void TryShowCompletePopup(const Ref<ILocationConfig>& locationConfig, const Ref<ILocationModel>& locationModel);
};

}  // namespace Tidewell
