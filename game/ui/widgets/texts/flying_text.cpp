#include "game/ui/widgets/texts/flying_text.h"

#include "engine/canvas/canvas_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/global/global.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(FlyingText);
REGISTER_STORED(FlyingUiText);

void FlyingText::OnShow() {
  // A tag whose value is a key shows that key's text.
  for (const ValuePair& tag : Model()->LocalizationTags)
    _localizationTarget->AddContextTag(
        tag.IsLocalizedValue()
            ? LocalizationTag(tag.Key(), [key = tag.Value()] { return LocalizationUtility::Localize(key); })
            : LocalizationTag(tag.Key(), tag.Value()));
  _localizationTarget->SetLocalizationKey(Model()->LocalizationKey);
  FlyingTextUtility::MakeFlight(_flyingObject, GetCanvasGroup(), _flyDistance, _flyDuration, _alphaDelay,
                                Bind(this, &FlyingText::Hide));
}

void FlyingUiText::OnShow() {
  if (Model()->LocalizationTag) _text->AddContextTag(*Model()->LocalizationTag);
  _text->SetLocalizationKey(Model()->LocalizationKey);
  Owner()->SetPosition(Model()->Position);
  FlyingTextUtility::MakeFlight(_text->Owner(), GetCanvasGroup(), _flyDistance, _flyDuration, _alphaDelay,
                                Bind(this, &FlyingUiText::Hide));
}

void FlyingTextUtility::Show(const Ref<RectTransform>& rect, const std::string& localizationKey) {
  if (!Alive(rect)) return;
  const auto model = New<FlyingUiTextModel>();
  model->LocalizationKey = localizationKey;
  model->Position = rect->Owner()->Position() + Vector3(0, 1, 0);
  ShowElementCommand(model, false, Global::Config::FlyingUiTextReference(), UiElementLayer::PopupText)
      .Execute()
      .Forget();
}

void FlyingTextUtility::MakeFlight(const Ref<SceneObject>& flyingObject, const Ref<CanvasGroup>& canvasGroup,
                                   float flyDistance, float flyDuration, float alphaDelay, Action onComplete) {
  canvasGroup->SetAlpha(1);
  Tweens::Fade(canvasGroup, 0, flyDuration - alphaDelay)->SetDelay(alphaDelay);
  Tweens::LocalMoveY(flyingObject, flyDistance, flyDuration)->SetRelative()->OnComplete(std::move(onComplete));
}

}  // namespace Tidewell
