#pragma once

#include "engine/render/sprite.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// A character of the story.
class CharacterConfig final : public BaseConfig {
public:
  const std::string& NameLocalizationKey() const { return _nameLocalizationKey; }
  const Ref<Sprite>& QuestPortrait() const { return _questPortraitIcon; }
  const Ref<Sprite>& DialoguePortrait() const { return _dialoguePortrait; }
  std::vector<std::string> Validate() const;

private:
  TextKey _nameLocalizationKey;
  Ref<Sprite> _questPortraitIcon;
  Ref<Sprite> _dialoguePortrait;

  STORED(CharacterConfig, BaseConfig, _nameLocalizationKey, _questPortraitIcon, _dialoguePortrait);
};

}  // namespace Tidewell
