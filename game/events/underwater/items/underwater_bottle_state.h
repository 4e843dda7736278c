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

// A bottle on the underwater map: it opens into a letter from one of the event's people, at times with a gift. The
// beach's bottle holds a little that every letter brings besides (`_enclosed`), which the letter shows and pays with
// the chance gift, so that all that the bottle pays is in sight.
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
  const std::vector<ConsumableInfo>& Enclosed() const { return _enclosed; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override;

private:
  std::vector<Ref<ItemDataConfig>> _itemDataConfigs;
  Ref<Tidewell::DropOptionRandom> _dropOptionRandom;
  AssetReference _popupReference;
  std::vector<ConsumableInfo> _enclosed;  // In every letter, before the chance gift.

  STORED(UnderwaterBottleStateConfig, BaseStateConfig, _itemDataConfigs, _dropOptionRandom, _popupReference, _enclosed);
};

enum class UnderwaterBottleExitPoint { Destroyed = 0 };

class UnderwaterBottleState final : public BaseState<UnderwaterBottleStateConfig, DestroyableView> {
private:
  Task<> OnEnter() override;

  Task<> PresentReward();
  void GiveReward(std::vector<ConsumableInfo> gifts);
};

class UnderwaterLetterPopupModel final : public BaseUiElementModel {
public:
  std::string TextKey;
  std::string CharacterUid;
  std::vector<Tidewell::ConsumableInfo> Enclosed;  // What every letter of the bottle holds.
  std::optional<Tidewell::ConsumableInfo> ConsumableInfo;

  // What the letter shows and pays, in its order: the goods of every letter, then the chance gift.
  std::vector<Tidewell::ConsumableInfo> Gifts() const;
};

// The letter found in a bottle: who wrote it, what it says and what came with it, each good in a slot of its own.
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
  // The part of a copied slot that stands where `part` stands in the first.
  template <class T>
  Ref<T> PartOf(const Ref<SceneObject>& slot, const Ref<SceneObject>& part) const;

  Ref<Image> _photo;
  Ref<TextTarget> _header;
  Ref<TextTarget> _text;
  Ref<SceneObject> _reward;  // A slot of the consumable row's look; the goods after the first take copies of it.
  Ref<Image> _rewardIcon;
  Ref<TextTarget> _rewardCount;
  std::vector<Characters> _characters;

  std::vector<Ref<SceneObject>> _slots;  // One for each gift, in the model's order.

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
