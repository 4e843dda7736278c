#pragma once

#include <string>

#include "base/events/subscription.h"
#include "base/time/date_time.h"
#include "game/location/modules/base_location_module.h"

namespace Tidewell {

class IQuestConfig;

namespace Message::Quest {
struct StateUpdated;
}  // namespace Message::Quest

// What makes a location an event: it starts only in the town, from its levels and in its time window (or after the
// run it follows); an individual run gets its window at its first start; a timer closes it at its end, a day later
// once its quest book is complete; and its close hands out the quest book's rewards once, clears and closes the saved
// location, takes its quests away and sends home a player who is on it.
class EventLocationModuleCore : public LocationModuleCore {
public:
  EventLocationModuleCore(Ref<EventLocationData> eventLocationData, std::string releaseTrigger);

  // The event's state, not the map's; Idle while there is no saved location.
  LocationState GetLocationState() const override;

  // Whether the run may start now.
  bool CheckStart() const;
  // Asks the player to confirm the map's completion.
  virtual Task<bool> TryConfirmCompletion();

  const std::string& CompendiumQuestUid() const { return _compendiumQuestUid; }
  const Ref<IQuestConfig>& CompendiumQuestConfig() const { return _compendiumQuestConfig; }

protected:
  // A condition of a kind of event of its own.
  virtual bool EventCheckStart() const { return true; }

  Task<> OnPreInitializeModule() override;
  void OnReleaseModule() override;
  Task<> OnInitializeModule() override;
  void OnSubscribe() override;
  Task<bool> DoTryStartLocation() override;
  Task<bool> TryCloseLocation(bool force) override;
  void OnCloseTimerCompleted(Ref<Timer> timer) override;
  bool IsEndTimeExpired(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) const override;
  void OnStartTimers() override;
  void OnStopTimers() override;
  void OnStartLoadingLocation() override {}
  Task<> OnPreStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                            Ref<EventLocationData> eventLocationData) override;
  Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                         Ref<EventLocationData> eventLocationData) override;
  Task<> OnCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<bool> OnTryCompleteLocationMap() override;
  // Whether a player still on the location when it closes goes home.
  virtual bool SendsThePlayerHomeWhenClosed() const { return true; }

  // Completes the map when the stored quest book is already complete.
  void TryCompleteEvent();
  // Takes the location's quests out of the quest service.
  Task<> DeinitQuests();

private:
  void OnMessage(const Message::Quest::StateUpdated& message);
  DateTime CloseDate() const;
  Task<> CloseOnTimer();

  std::string _compendiumQuestUid;
  Ref<IQuestConfig> _compendiumQuestConfig;
  Subscription _questSubscription;
};

// The base of a kind of event module.
template <class TLocationConfig, class TLocationLogic>
class BaseEventLocationModule : public TypedLocationModule<EventLocationModuleCore, TLocationConfig, TLocationLogic> {
public:
  using TypedLocationModule<EventLocationModuleCore, TLocationConfig, TLocationLogic>::TypedLocationModule;
};

}  // namespace Tidewell
