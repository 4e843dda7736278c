#pragma once

#include "game/ui/bubbles/clickable_bubble.h"

namespace Tidewell {

class TextTarget;

class SimpleBubble final : public ClickableBubble<ClickableBubbleModel> {
  STORED(SimpleBubble, ClickableBubble);
};

class SimpleBubbleWithCheckmark final : public ClickableBubbleWithCheckmark<ClickableBubbleWithCheckmarkModel> {
  STORED(SimpleBubbleWithCheckmark, ClickableBubbleWithCheckmark);
};

class CompleteBuildBubbleModel : public ClickableBubbleWithCheckmarkModel {
public:
  std::string DescriptionKey;
  bool UseIconFromConsumable = false;
};

// Offers to finish a building or a repair.
class CompleteBuildBubble final : public ClickableBubbleWithCheckmark<CompleteBuildBubbleModel> {
  void OnShow() override;

  Ref<Image> _consumableImage;
  Ref<TextTarget> _descriptionTarget;

  STORED(CompleteBuildBubble, ClickableBubbleWithCheckmark, _consumableImage, _descriptionTarget);
};

class WigwamBubbleModel : public ClickableBubbleWithCheckmarkModel {};

// Shows the one thing that a wigwam asks for.
class WigwamBubble final : public ClickableBubbleWithCheckmark<WigwamBubbleModel> {
  void OnShow() override;

  Ref<Image> _consumableIcon;

  STORED(WigwamBubble, ClickableBubbleWithCheckmark, _consumableIcon);
};

class CustomCounterBubbleModel : public ClickableBubbleModel {
public:
  Ref<Sprite> CounterIcon;
  int Count = 0;
};

// An icon with an amount.
class CustomCounterBubble final : public ClickableBubble<CustomCounterBubbleModel> {
  void OnShow() override;

  Ref<Image> _icon;
  Ref<TextTarget> _counter;

  STORED(CustomCounterBubble, ClickableBubble, _icon, _counter);
};

class EmptyBubbleModel : public BaseUiElementModel {};

// Holds the place of a bubble while an item is busy.
class EmptyBubble final : public BaseUiElement<EmptyBubbleModel> {
  STORED(EmptyBubble, BaseUiElement);
};

}  // namespace Tidewell
