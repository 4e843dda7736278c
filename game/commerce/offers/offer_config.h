#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

class ICondition;
class IOffer;
class IReflex;
class IReflexConfig;
class Sprite;

// Where an offer stands among the others: at most one started offer runs in each layer.
enum class SlotLayerType { Slot1 = 1, Slot2 = 2, Slot3 = 3, PiggyBank = 10, LeftSide = 20 };
ENUM_NAMES(SlotLayerType, Slot1, Slot2, Slot3, PiggyBank, LeftSide);

// How one kind of offer looks and behaves on this client; the server says only what it sells and for how long.
class IOfferConfig : public virtual IConfig {
public:
  virtual const std::vector<Ref<IReflex>>& Reflexes() const = 0;
  virtual const AssetReference& ScreenItem() const = 0;
  virtual const AssetReference& PopupReference() const = 0;
  virtual const AssetReference& OverrideLastChanceWarningReference() const = 0;
  virtual const std::string& RewardBoxAnimationName() const = 0;
  virtual const std::string& DiscountLocalizationKey() const = 0;
  virtual bool IconWithLeftPosition() const = 0;
  virtual bool ForceHideIcon() const = 0;
  virtual const Ref<Sprite>& LeftIconSprite() const = 0;
  virtual const std::vector<Ref<ICondition>>& ShowIconConditions() const = 0;
  // Every condition passes, checked one after another.
  virtual Task<bool> ShowIconByConditions() = 0;
  virtual int Priority() const = 0;
  virtual SlotLayerType SlotLayer() const = 0;
  virtual bool CanUseBusySlot() const = 0;
};

class OfferConfig final : public BaseConfig, public IOfferConfig {
public:
  const std::vector<Ref<IReflex>>& Reflexes() const override { return _reflexes; }
  const AssetReference& ScreenItem() const override { return _screenItem; }
  const AssetReference& PopupReference() const override { return _popupReference; }
  const AssetReference& OverrideLastChanceWarningReference() const override {
    return _overrideLastChanceWarningReference;
  }
  const std::string& RewardBoxAnimationName() const override { return _rewardBoxAnimationName; }
  const std::string& DiscountLocalizationKey() const override { return _discountLocalizationKey; }
  bool IconWithLeftPosition() const override { return _iconWithLeftPosition; }
  bool ForceHideIcon() const override { return _forceHideIcon; }
  const Ref<Sprite>& LeftIconSprite() const override { return _leftIconSprite; }
  const std::vector<Ref<ICondition>>& ShowIconConditions() const override { return _showIconConditions; }
  Task<bool> ShowIconByConditions() override;
  int Priority() const override { return _priority; }
  SlotLayerType SlotLayer() const override { return _slotLayer; }
  bool CanUseBusySlot() const override { return _canUseBusySlot; }

  // The popup may stay unset: the offer's popup model then finds its own template.
  std::vector<std::string> Validate() const;

  std::vector<Ref<IReflex>> _reflexes;
  AssetReference _screenItem;
  AssetReference _popupReference;
  AssetReference _overrideLastChanceWarningReference;
  std::string _rewardBoxAnimationName = "box_blue_active";
  std::string _discountLocalizationKey = "offer.christmas_2019_offer_discount";
  bool _iconWithLeftPosition = false;
  Ref<Sprite> _leftIconSprite;
  bool _forceHideIcon = false;
  bool _canUseBusySlot = false;
  int _priority = 0;
  SlotLayerType _slotLayer = SlotLayerType::Slot1;
  std::vector<Ref<ICondition>> _showIconConditions;

  STORED(OfferConfig, BaseConfig, _reflexes, _screenItem, _popupReference, _overrideLastChanceWarningReference,
         _rewardBoxAnimationName, _discountLocalizationKey, _iconWithLeftPosition, _leftIconSprite, _forceHideIcon,
         _canUseBusySlot, _priority, _slotLayer, _showIconConditions);
};

// A config for the offers of one skin.
struct OfferConfigInfo {
  const std::string& SkinUri() const { return _skinUri; }
  const AssetReference& ConfigReference() const { return _config; }

  std::string _skinUri;
  AssetReference _config;

  STORED_RECORD(_skinUri, _config);
};

// A config for one offer, by its uid.
struct OfferIdConfigInfo {
  const std::string& Uid() const { return _uid; }
  const AssetReference& ConfigReference() const { return _config; }

  std::string _uid;
  AssetReference _config;

  STORED_RECORD(_uid, _config);
};

class IOfferContainerConfig : public virtual IConfig {
public:
  // By the offer's skin first, then by its uid.
  virtual Task<std::pair<bool, Ref<IOfferConfig>>> TryGetConfig(Ref<IOffer> offer) = 0;
  virtual const std::vector<Ref<IReflexConfig>>& CompleteReflexConfigs() const = 0;
  virtual const AssetReference& LocalizationPack() const = 0;
  virtual void SetLocalizationPack(AssetReference pack) = 0;
};

// Every offer config of the client.
class OfferContainerConfig final : public BaseConfig, public IOfferContainerConfig {
public:
  Task<std::pair<bool, Ref<IOfferConfig>>> TryGetConfig(Ref<IOffer> offer) override;
  const std::vector<Ref<IReflexConfig>>& CompleteReflexConfigs() const override { return _completeReflexConfigs; }
  const AssetReference& LocalizationPack() const override { return _localizationPackReference; }
  void SetLocalizationPack(AssetReference pack) override { _localizationPackReference = std::move(pack); }

  std::vector<std::string> Validate() const;

  std::vector<OfferConfigInfo> _infos;
  std::vector<OfferIdConfigInfo> _idInfos;
  AssetReference _localizationPackReference;
  std::vector<Ref<IReflexConfig>> _completeReflexConfigs;

  STORED(OfferContainerConfig, BaseConfig, _infos, _idInfos, _localizationPackReference, _completeReflexConfigs);
};

// Loads the config that belongs to one offer, stored at "Offers/" + its uid, such as a bank sale's list of packs.
template <class T>
class TryLoadOfferConfigCommand {
public:
  static constexpr char OFFER_PREFIX[] = "Offers";

  explicit TryLoadOfferConfigCommand(std::string offerUid) : _offerUid(std::move(offerUid)) {}

  // Nothing, without loading, when there is no such asset.
  Task<Ref<T>> Execute(this TryLoadOfferConfigCommand self) {
    const std::string address = std::string(OFFER_PREFIX) + "/" + self._offerUid;
    if (!AssetUtility::Validate(address)) co_return nullptr;
    co_return co_await LoadConfigCommand<T>(address).Execute();
  }

private:
  std::string _offerUid;
};

}  // namespace Tidewell
