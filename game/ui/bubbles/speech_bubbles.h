#pragma once

#include "game/ui/bubbles/clickable_bubble.h"

namespace Tidewell {

class TextTarget;
class Timer;

class ClickableSpeechBubbleModel : public ClickableBubbleModel {
public:
  std::string DescriptionKey;
};

// A line that can be tapped. Like SpeechBubble, it reads its text at each update of the model, not when it shows.
class ClickableSpeechBubble final : public ClickableBubble<ClickableSpeechBubbleModel> {
  void OnModelUpdated() override;

  Ref<TextTarget> _descriptionTarget;

  STORED(ClickableSpeechBubble, ClickableBubble, _descriptionTarget);
};

class SpeechBubbleModel : public BaseUiElementModel {
public:
  std::string DescriptionKey;
  Ref<Tidewell::Timer> Timer;  // For the owner.
};

// What a character is saying; it changes with each update of the model.
class SpeechBubble final : public BaseUiElement<SpeechBubbleModel> {
  void OnModelUpdated() override;

  Ref<TextTarget> _descriptionTarget;

  STORED(SpeechBubble, BaseUiElement, _descriptionTarget);
};

class NpcBubbleModel : public BaseUiElementModel {
public:
  std::string DescriptionKey;
};

// One fixed line over a character.
class NpcBubble final : public BaseUiElement<NpcBubbleModel> {
  void OnShow() override;

  Ref<TextTarget> _descriptionTarget;

  STORED(NpcBubble, BaseUiElement, _descriptionTarget);
};

class RequeredContractBubbleModel : public BaseUiElementModel {
public:
  RequeredContractBubbleModel();

  std::function<std::string()> GetTitleLocalizationKey;
  std::function<std::string()> Description;  // A key too.
  Action ClickAboutButton;
};

// Says what must be made first, with a button that tells more.
class RequeredContractBubble final : public BaseUiElement<RequeredContractBubbleModel> {
  void OnShow() override;

  Ref<TextTarget> _header;
  Ref<TextTarget> _requeredContractText;
  Ref<Button> _aboutButton;

  STORED(RequeredContractBubble, BaseUiElement, _header, _requeredContractText, _aboutButton);
};

}  // namespace Tidewell
