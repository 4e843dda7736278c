#include "game/economy/boosters/interface/use_booster_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

bool UseBoosterButton::IsInteractable() const { return _button->IsInteractable(); }

void UseBoosterButton::SetIsInteractable(bool isInteractable) {
  _button->SetInteractable(isInteractable);
  if (_back) _back->SetGrey(!isInteractable);
}

void UseBoosterButton::Set(Ref<Sprite> icon, int count) {
  _countText->SetText(LocalizationUtility::ToGroupedString(count));
  _icon->SetOverrideSprite(std::move(icon));
}

REGISTER_STORED(UseBoosterButton);

}  // namespace Tidewell
