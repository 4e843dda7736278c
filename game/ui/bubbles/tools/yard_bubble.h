#pragma once

#include <optional>

#include "game/economy/tools/tool_type.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Button;
class IConsumableConfig;
class Image;
class Sprite;
class TemporaryBoosterBadge;
class TextTarget;
class ToolHolder;

struct YardBubbleModel final : BaseUiElementModel {
  int MaxAnimals = 0;
  std::function<int()> GetAnimalsCount;
  std::function<int()> GetFeedCount;
  std::function<int()> GetContracts;  // Those not yet completed.
  std::function<int()> GetCompletedContracts;
  std::function<void(std::optional<int>)> CollectAction;
  std::function<void(std::optional<int>)> FeedAction;
  Action AddAction;
  Ref<Sprite> AnimalSlot;
  Ref<Sprite> FeedSlot;
  Ref<Sprite> CollectSlot;
  ToolType AnimalToolType = ToolType::None;
  ToolType FeedToolType = ToolType::None;
  ToolType CollectToolType = ToolType::None;
  Ref<IConsumableConfig> ConsumableConfig;  // The feed.
  std::function<int()> GetAnimalCost;
  std::string AnimalKey;
  std::string BuffBoosterKind;
};

// The three tools of an animal yard: a new animal, feed, and what collects. It follows the yard frame by frame.
class YardBubble final : public BaseUiElement<YardBubbleModel> {
  Task<> OnCreateElement() override;
  void OnHide() override;
  void SetUpButtons();
  void SetUpTools();
  void CreateAnimalTooltip();
  void CreateFeedTooltip();
  void Refresh();

  Ref<TextTarget> _animalCount;
  Ref<TextTarget> _feedCount;
  Ref<ToolHolder> _animalToolHolder;
  Ref<ToolHolder> _feedToolHolder;
  Ref<ToolHolder> _collectToolHolder;
  Ref<Button> _animalButton;
  Ref<Button> _feedButton;
  Ref<Button> _collectButton;
  Ref<TemporaryBoosterBadge> _boosterBadge;
  Ref<TextTarget> _animalPrice;  // What a tap on the animal costs, shown before it is paid.
  Ref<SceneObject> _animalPriceTag;

  STORED(YardBubble, BaseUiElement, _animalCount, _feedCount, _animalToolHolder, _feedToolHolder, _collectToolHolder,
         _animalButton, _feedButton, _collectButton, _boosterBadge, _animalPrice, _animalPriceTag);
};

}  // namespace Tidewell
