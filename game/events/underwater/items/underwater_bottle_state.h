#pragma once

#include "base/stored/text_key.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/events/underwater/items/consumable_icon.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/world/destroyable_state.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class DropOptionRandom;
class Image;
class Sprite;
class SpriteRenderer;
class TextTarget;

// A bottle on the underwater map: it opens into a letter from one of the event's people, at times with a gift.
class UnderwaterBottleStateConfig final : public BaseStateConfig {
public:
  // One writer and the letters they may have sent.
  class ItemDataConfig final : public virtual Object {
  public:
    const std::vector<TextKey>& Texts() const { return _texts; }
    const std::string& CharacterUid() const { return _characterUid; }

  private:
    std::vector<TextKey> _texts;
    std::string _characterUid;

    STORED(ItemDataConfig, Object, _texts, _characterUid);
  };

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const std::vector<Ref<ItemDataConfig>>& ItemDataConfigs() const { return _itemDataConfigs; }
  const Ref<Tidewell::DropOptionRandom>& DropOptionRandom() const { return _dropOptionRandom; }
  const AssetReference& PopupReference() const { return _popupReference; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override;

private:
  std::vector<Ref<ItemDataConfig>> _itemDataConfigs;
  Ref<Tidewell::DropOptionRandom> _dropOptionRandom;
  AssetReference _popupReference;

  STORED(UnderwaterBottleStateConfig, BaseStateConfig, _itemDataConfigs, _dropOptionRandom, _popupReference);
};

enum class UnderwaterBottleExitPoint { Destroyed = 0 };

class UnderwaterBottleState final : public BaseState<UnderwaterBottleStateConfig, DestroyableView> {
private:
  Task<> OnEnter() override;

  Task<> PresentReward();
  void GiveReward(std::optional<ConsumableInfo> enclosure);
};

class UnderwaterLetterPopupModel final : public BaseUiElementModel {
public:
  std::string TextKey;
  std::string CharacterUid;
  std::optional<Tidewell::ConsumableInfo> ConsumableInfo;
};

// The letter found in a bottle: who wrote it, what it says and what came with it.
class UnderwaterLetterPopup final : public BaseUiElement<UnderwaterLetterPopupModel> {
public:
  struct Characters {
    std::string CharacterUid;
    TextKey CharacterNameKey;
    Ref<Sprite> Photo;

    STORED_RECORD(CharacterUid, CharacterNameKey, Photo);
  };

private:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  Ref<Image> _photo;
  Ref<TextTarget> _header;
  Ref<TextTarget> _text;
  Ref<SceneObject> _reward;  // A slot of the consumable row's look.
  Ref<Image> _rewardIcon;
  Ref<TextTarget> _rewardCount;
  std::vector<Characters> _characters;

  STORED(UnderwaterLetterPopup, BaseUiElement, _photo, _header, _text, _reward, _rewardIcon, _rewardCount, _characters);
};

class ItemConsumableConfig;

// A destroyable view that shows the consumable it holds, as the bubbles of the underwater map do.
class UnderwaterBubbleDestroyableView final : public DestroyableView, public IConsumableIcon {
public:
  void Setup(const Ref<ItemConsumableConfig>& config) override;
  void TriggerDestroy(Action onComplete, Action onCutOff = {}) override;

private:
  Ref<SpriteRenderer> _icon;

  STORED(UnderwaterBubbleDestroyableView, DestroyableView, _icon);
};

}  // namespace Tidewell
