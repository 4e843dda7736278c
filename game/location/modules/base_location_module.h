#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/modules/i_location_module.h"

namespace Tidewell {

class AwaitableOperationQueue;
class IDownloadableLocationsService;
class IEventLocationsProvider;
class ILocalizationService;
class ILocationsModel;
class IPreloadingService;
class IProfileService;
class IQuestsService;
class ITimeService;
class LocalizationPackConfig;
class SkinsConfig;
class Timer;

namespace Message::Location {
struct Transition;
struct Switch;
}  // namespace Message::Location

// All that a location module does, once: its start and close, its map, the skins of its location. A module for one
// kind of location derives from BaseLocationModule and overrides the hooks it needs. Every step of the guarded
// operations, of the close timer and of the messages runs on one queue, one at a time; a step calls the other hooks
// directly and never waits on a step of its own queue.
class LocationModuleCore : public BaseLogicModule, public virtual IEventLocationModule {
public:
  enum class LocationAction { Idle = 0, Start = 1, Close = 2 };
  enum class OperationType { Default = 0, Starting = 1, Closing = 2 };

  LocationModuleCore(Ref<EventLocationData> eventLocationData, std::string releaseTrigger);

  // The trigger under which the module loads its config.
  const std::string ReleaseTrigger;

  ModuleEvent& OnStartEvent() override { return _onStartEvent; }
  ModuleEvent& OnCompleteEvent() override { return _onCompleteEvent; }
  const Ref<EventLocationData>& Data() const override { return _eventData; }
  LocationState GetLocationState() const override;
  Ref<ILocationConfig> GetLocationConfig() const override { return _locationConfig; }
  Ref<IModel> Model() const override;
  bool IsStarted() const override { return _isStarted; }
  bool IsLoaded() const override { return LocationIsLoaded(); }
  Task<bool> TryStartLocation() override;
  Task<> CloseLocation() override;
  bool TryLoadLocation(const std::string& locationMapUid) override { return TryLoadLocation(locationMapUid, nullptr); }
  bool TryLoadLocation(const std::string& locationMapUid, std::function<void(Ref<ILocationModel>)> onUpdate);
  Task<bool> TryCompleteLocationMap() override;
  Task<bool> TryCloseLocationMap(bool startLoadNext) override;

  const Ref<ILocationModel>& LocationModel() const { return _locationModel; }
  OperationType CurrentOperationType() const { return _currentOperationType; }
  const Ref<Timer>& CloseTimer() const { return _closeTimer; }

protected:
  Task<> OnInitialize() override;
  void OnRelease() override;

  // The hooks, with what they do unless overridden.
  virtual Task<> OnInitializeModule() { return {}; }
  virtual Task<> OnPreInitializeModule();  // Loads the config and adds the location's texts.
  virtual void OnReleaseModule();          // Takes the location's texts away again.
  virtual void OnSubscribe() {}
  // The start decision, and the close, run as steps of the queue.
  virtual Task<bool> DoTryStartLocation();
  virtual Task<bool> TryCloseLocation(bool force);
  virtual void OnCloseTimerCompleted(Ref<Timer> timer);
  virtual bool IsEndTimeExpired(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) const;
  virtual Task<> HandleLocationTransition(std::string locationUid, LocationStateTransition transition);
  virtual void OnStartTimers();
  virtual void OnStopTimers();
  virtual void OnStartLoadingLocation() {}
  virtual Task<bool> OnLocationMapComplete(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel);
  virtual Task<bool> OnLocationMapEnter(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel);
  virtual Task<bool> OnCloseLocationMap(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel);
  virtual Task<> OnReloadLocationMap();
  virtual Task<> OnStartModule(Ref<ILocationConfig>, Ref<ILocationModel>) { return {}; }
  virtual Task<> OnStopModule(Ref<ILocationConfig>, Ref<ILocationModel>) { return {}; }
  virtual Task<> OnPreStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                    Ref<EventLocationData> eventLocationData);
  virtual Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                 Ref<EventLocationData> eventLocationData);
  virtual Task<> OnCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel);
  virtual Task<> ActivateLocationSkins(Ref<ILocationConfig> locationConfig);
  virtual Task<> DeactivateLocationSkins(Ref<ILocationConfig> locationConfig);
  virtual Task<bool> OnTryCompleteLocationMap();
  virtual Task<bool> OnTryCloseLocationMap(bool startLoadNext);
  virtual Task<LocationAction> GetLocationAction(Ref<ILocationConfig> locationConfig,
                                                 Ref<ILocationModel> locationModel);
  virtual bool CanCloseLocation(Ref<ILocationConfig>, Ref<ILocationModel>) const { return true; }

  // For the modules that derive.
  Task<bool> GetLocationConfig(std::string locationUid);
  void StartTimers();
  void StopTimers();
  void QueueCloseLocation();
  bool LocationIsLoaded() const;
  Task<> DoLocationTransitionSafe(std::string locationUid, LocationStateTransition transition);
  Task<std::vector<Ref<SkinsConfig>>> GetLocationSkins(Ref<ILocationConfig> locationConfig) const;

  // What the kind of module asks of its config and of the loaded location's logic.
  virtual bool IsConfigOfType(const Ref<ILocationConfig>& config) const = 0;
  virtual std::string ConfigTypeName() const = 0;
  virtual bool IsLogicOfType(const Ref<Object>& logic) const = 0;

  void SetLocationConfig(Ref<ILocationConfig> config) { _locationConfig = std::move(config); }
  void SetLocationModel(Ref<ILocationModel> model) { _locationModel = std::move(model); }
  void SetIsStarted(bool isStarted) { _isStarted = isStarted; }
  void SetCurrentOperationType(OperationType type) { _currentOperationType = type; }
  void SetCloseTimer(Ref<Timer> timer) { _closeTimer = std::move(timer); }
  // The close timer, due at the record's end time; the base starts it for a completed location only.
  void StartCloseTimer();
  const Ref<ILocationsModel>& LocationsModel() const { return _locationsModel; }
  // Stops the module once its record reads closed. One closed elsewhere, as the events provider closes the record of
  // a run that is over before it was entered, announces its close and its stop as its own close does, so that its
  // icon goes and the next run can take its place. A module announces its close once, whoever closed it.
  Task<> StopWithClosedRecord();
  // Before its own close: what it announces is not announced again.
  void MarkCloseAnnounced() { _isCloseAnnounced = true; }

  Ref<IDownloadableLocationsService> DownloadableLocationsService;
  Ref<IProfileService> ProfileService;
  Ref<IQuestsService> QuestsService;
  Ref<IEventLocationsProvider> EventLocationsProvider;
  Ref<ITimeService> TimeService;
  Ref<ILocalizationService> LocalizationService;
  Ref<IPreloadingService> PreloadingService;
  Subscriptions Disposable;
  Ref<AwaitableOperationQueue> OperationsQueue;
  Ref<LocalizationPackConfig> LocalizationPack;

private:
  void OnTransition(const Message::Location::Transition& message);
  void OnSwitch(const Message::Location::Switch& message);
  Task<> CloseOnTimer();

  Ref<ILocationConfig> _locationConfig;
  Ref<ILocationModel> _locationModel;
  Ref<ILocationsModel> _locationsModel;
  Ref<EventLocationData> _eventData;
  ModuleEvent _onStartEvent;
  ModuleEvent _onCompleteEvent;
  Ref<Timer> _closeTimer;
  Subscription _closeTimerCompletion;
  bool _isStarted = false;
  bool _isCloseAnnounced = false;
  OperationType _currentOperationType = OperationType::Default;
};

// What a kind of module answers from its config's type and the logic that tells its location is on screen, over the
// core that runs it (this one, or the event modules' own).
template <class TCore, class TLocationConfig, class TLocationLogic>
class TypedLocationModule : public TCore, public virtual IEventLocationModuleOf<TLocationConfig, ILocationModel> {
public:
  using TCore::TCore;

  Ref<TLocationConfig> LocationEventConfig() const override { return As<TLocationConfig>(this->GetLocationConfig()); }
  Ref<ILocationModel> GetLocationModel() const override { return this->LocationModel(); }

protected:
  bool IsConfigOfType(const Ref<ILocationConfig>& config) const override { return Is<TLocationConfig>(config); }
  std::string ConfigTypeName() const override { return TypeNameOf<TLocationConfig>(); }
  bool IsLogicOfType(const Ref<Object>& logic) const override { return Is<TLocationLogic>(logic); }
};

// The base of a kind of module.
template <class TLocationConfig, class TLocationLogic>
class BaseLocationModule : public TypedLocationModule<LocationModuleCore, TLocationConfig, TLocationLogic> {
public:
  using TypedLocationModule<LocationModuleCore, TLocationConfig, TLocationLogic>::TypedLocationModule;
};

}  // namespace Tidewell
