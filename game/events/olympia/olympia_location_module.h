#pragma once

#include "game/economy/consumables/consumable_messages.h"
#include "game/events/locations/base_event_location_module.h"
#include "game/events/olympia/i_olympia_location_module.h"
#include "game/events/olympia/olympia_location_logic.h"
#include "game/location/lifecycle/location_logic_provider.h"

namespace Tidewell {

class IEventLocationConfig;
class IItemConfig;
class ILocationEventTop;
class IOlympiaConfig;
class IReflex;
class ItemConsumableConfig;
class LocationEventGetInfoResponse;
class LocationEventRequest;

namespace Message::Other {
struct UpdateConsumables;
}  // namespace Message::Other

// The leaderboard event: its maps are played one after another like an expedition's, every score token it earns is
// reported to the competition's room, and its close pays the prizes of its place bands in one box. No schedule makes
// one yet: it is built directly.
class OlympiaLocationModule : public BaseEventLocationModule<IOlympiaLocationConfig, IOlympiaLocationLogic>,
                              public virtual IOlympiaLocationModule,
                              public CompletableLocationModuleAdapter {
public:
  static constexpr char ANIMATION_NAME[] = "box_red_active";

  OlympiaLocationModule(Ref<EventLocationData> eventLocationData, std::string releaseTrigger)
      : BaseEventLocationModule(std::move(eventLocationData), std::move(releaseTrigger)) {}

  void ShowLeaderBoard() override { ShowLeaderboardPopup().Forget(); }
  Task<bool> TryCompleteLocation() override { return TryCompleteLocationMap(); }

  // Asks the room for the player's seat, and keeps the answer.
  Task<> GetEventInfo(Ref<ILocationConfig> config, Ref<ILocationModel> model);
  Task<Ref<ILocationEventTop>> GetTop();
  Task<> UpdateScore(int previous, int current);
  // Sends the score, and once more after a new join when the room no longer holds the player.
  Task<> ReportScore(int score, int change);
  Task<> ShowLeaderboardPopup();
  void ShowLeaderboardInfoPopup();

  // What nothing assigns yet: the goods whose count is the player's score. Without it no score is reported.
  void SetScoreConsumable(Ref<ItemConsumableConfig> consumable) { _scoreConsumable = std::move(consumable); }
  const Ref<LocationEventGetInfoResponse>& LocationEventInfo() const { return _locationEventInfo; }
  const Ref<IOlympiaConfig>& OlympiaConfig() const { return _olympiaConfig; }
  const Ref<IItemConfig>& TokenConfig() const { return _tokenConfig; }

protected:
  Task<bool> TryCloseCompletedLocation(bool load) override { return TryCloseLocationMap(load); }

  Task<> OnInitializeModule() override;
  void OnSubscribe() override;
  void OnReleaseModule() override;
  Task<LocationAction> GetLocationAction(Ref<ILocationConfig> locationConfig,
                                         Ref<ILocationModel> locationModel) override;
  Task<> OnStartModule(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                         Ref<EventLocationData> eventLocationData) override;
  Task<bool> OnLocationMapComplete(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<bool> OnLocationMapEnter(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<bool> OnCloseLocationMap(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<> OnCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;

private:
  Task<> TryStartReflexes(Ref<IEventLocationConfig> config);
  void OnReflexRun(Ref<IReflex> reflex);
  void OnMessage(const Message::Other::UpdateConsumables& message);
  Ref<LocationEventRequest> Request(int score = 0, int change = 0) const;

  Ref<IOlympiaConfig> _olympiaConfig;
  Ref<LocationEventGetInfoResponse> _locationEventInfo;
  int _score = 0;
  Ref<ItemConsumableConfig> _scoreConsumable;
  Ref<IItemConfig> _tokenConfig;
};

}  // namespace Tidewell
