#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "base/async/busy_flag.h"
#include "base/async/task.h"
#include "base/events/subscription.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/location/objects/location_object.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/narrative/nodes/value_pair.h"
#include "game/ui/popups/confirmations/armed_press.h"

namespace Tidewell {

class CustomCounterBubbleModel;
class IEcoParkLocationLogic;
class IEcoRegionObject;
class ILocationItem;
class IProfileService;
class IUiElementPresenter;
class RegionUnlockPopupModel;
namespace Message::Other {
struct UpdateConsumables;
}

// A region of the eco park: its price, the gate that must be held before it is offered, and how it looks and sounds.
// Its uid is the overlay's.
class EcoRegionConfig final : public BaseConfig {
public:
  const std::string& HeaderLocalizationKey() const { return _headerLocalizationKey; }
  const ConsumableInfo& RegionUnlockCostInfo() const { return _regionUnlockCostInfo; }
  // No item: offered at once.
  const ConsumableInfo& RegionAvailabilityCostInfo() const { return _regionAvailabilityCostInfo; }
  const AssetReference& UnlockBubbleReference() const { return _unlockBubbleReference; }
  const AssetReference& UnlockPopupReference() const { return _unlockPopupReference; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& BuyClip() const { return _buyClip; }
  const std::vector<ValuePair>& UnavailableLocalizationTags() const { return _unavailableLocalizationTags; }
  const std::string& UnavailableLocalizationKey() const { return _unavailableLocalizationKey; }

  std::vector<std::string> Validate() const;

private:
  std::string _headerLocalizationKey;
  ConsumableInfo _regionUnlockCostInfo;
  ConsumableInfo _regionAvailabilityCostInfo;
  AssetReference _unlockBubbleReference;
  AssetReference _unlockPopupReference;
  AssetReference _clickClip;
  AssetReference _buyClip;
  std::vector<ValuePair> _unavailableLocalizationTags;
  std::string _unavailableLocalizationKey;

  STORED(EcoRegionConfig, BaseConfig, _headerLocalizationKey, _regionUnlockCostInfo, _regionAvailabilityCostInfo,
         _unlockBubbleReference, _unlockPopupReference, _clickClip, _buyClip, _unavailableLocalizationTags,
         _unavailableLocalizationKey);
};

class IEcoParkRegion : public virtual ILocationObject {
public:
  virtual const Ref<IEcoRegionObject>& Object() const = 0;
  virtual std::vector<Ref<ILocationItem>> Childs() const = 0;
};

// A locked region while it lives: it offers itself with a bubble while its gate is held, opens its unlock popup at a
// tap on its overlay, takes the price and asks the park's logic to open it. The items on its cells are its children,
// held inert under a lock decorator until then.
class EcoParkRegion final : public IEcoParkRegion {
public:
  EcoParkRegion(uint32_t itemId, Ref<IEcoParkLocationLogic> ecoParkProvider, Ref<IProfileService> profileService,
                Ref<IEcoRegionObject> regionObject, Ref<EcoRegionConfig> config);

  const std::string& Uid() const override;
  uint32_t ItemId() const override { return _itemId; }
  const Ref<IEcoRegionObject>& Object() const override { return _regionObject; }
  std::vector<Ref<ILocationItem>> Childs() const override { return {_childs.begin(), _childs.end()}; }

  Task<> Initialize();
  void Release();
  Task<> AddLocationItems(std::vector<Ref<ILocationItem>> items);
  void RemoveLocationItem(const Ref<ILocationItem>& item) { std::erase(_childs, item); }

  bool CanUnlockRegion() const;
  // From the bubble or the popup's buy button. Ignored while a payment for this region runs.
  Task<> TryUnlockRegion();

private:
  Ref<CustomCounterBubbleModel> CreateUnlockBubbleModel();
  Ref<RegionUnlockPopupModel> CreateUnlockPopupModel();
  void Subscribe();
  void Unsubscribe() { _compositeDisposable.Clear(); }
  void OnMessage(const Message::Other::UpdateConsumables& message);
  void UpdateUi();
  void OnClick();
  void OnBubbleClick();
  Ref<SceneObject> UnlockBubbleObject() const;
  void UnlockRegion();

  static constexpr std::string_view UNLOCK_CONFIRM_TEXT = "ecopark.region.confirm";
  static constexpr std::string_view UNLOCKED_TEXT = "ecopark.region.opened";

  uint32_t _itemId = 0;
  Ref<IEcoRegionObject> _regionObject;
  std::vector<Ref<ILocationItem>> _childs;  // Without repeats, in the order found.
  Ref<IUiElementPresenter> _unlockBubble;
  Ref<IUiElementPresenter> _unlockPopupPresenter;
  Ref<EcoRegionConfig> _config;
  Weak<IEcoParkLocationLogic> _ecoParkProvider;
  Ref<IProfileService> _profileService;
  Subscriptions _compositeDisposable;
  Subscription _click;
  BusyFlag _paying;
  ArmedPress _armed;
  bool _isUnlocked = false;  // Paid for; the logic is opening it.
};

// Holds an item of a locked region: its own state stays exited and its view deaf to input until the region opens.
class EcoRegionStateDecoratorConfig final : public IDecoratorConfig {
public:
  explicit EcoRegionStateDecoratorConfig(std::string uid = {}) : _uid(std::move(uid)) {}

  const std::string& Uid() const { return _uid; }
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

private:
  std::string _uid;

  STORED(EcoRegionStateDecoratorConfig, Object, _uid);
};

}  // namespace Tidewell
