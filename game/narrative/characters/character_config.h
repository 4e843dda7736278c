#pragma once

#include "engine/render/sprite.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// A character of the story: the giver of a quest, the speaker of a dialogue.
class ICharacterConfig : public virtual IConfig {
public:
  virtual const std::string& NameLocalizationKey() const = 0;
  // Beside the quest in the quest panel and its popups.
  virtual const Ref<Sprite>& QuestPortrait() const = 0;
  // In dialogues and the character's popups.
  virtual const Ref<Sprite>& DialoguePortrait() const = 0;
};

class CharacterConfig final : public BaseConfig, public ICharacterConfig {
public:
  const std::string& NameLocalizationKey() const override { return _nameLocalizationKey; }
  const Ref<Sprite>& QuestPortrait() const override { return _questPortraitIcon; }
  const Ref<Sprite>& DialoguePortrait() const override { return _dialoguePortrait; }
  std::vector<std::string> Validate() const;

private:
  TextKey _nameLocalizationKey;
  Ref<Sprite> _questPortraitIcon;
  Ref<Sprite> _dialoguePortrait;

  STORED(CharacterConfig, BaseConfig, _nameLocalizationKey, _questPortraitIcon, _dialoguePortrait);
};

}  // namespace Tidewell
