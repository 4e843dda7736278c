#include "game/ui/widgets/texts/flying_text.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/global/global.h"
#include "game/core/scene/rect_transforms.h"
#include "game/location/camera/camera_utility.h"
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
  KeepOnScreen();
  FlyingTextUtility::MakeFlight(_text->Owner(), GetCanvasGroup(), _flyDistance, _flyDuration, _alphaDelay,
                                Bind(this, &FlyingUiText::Hide));
}

// A text shown where the player tapped near an edge moves in, so that all of it stays in sight as it rises.
void FlyingUiText::KeepOnScreen() {
  const Ref<Camera> camera = CameraUtility::UiCamera();
  const Ref<RectTransform> rect = _text->Label() ? _text->Label()->GetRect() : nullptr;
  if (!camera || !rect || rect->SizeDelta().Y <= 0) return;
  const Bounds box = GetWorldBounds(rect).ToScreenBounds(*camera);
  const float pixelsPerUnit = box.Size().Y / rect->SizeDelta().Y;
  const float top = box.Max.Y + std::max(0.0f, _flyDistance) * pixelsPerUnit;
  const Rect screen = camera->PixelRect();
  const auto inward = [](float low, float high, float screenLow, float screenHigh) {
    if (high - low > screenHigh - screenLow) return (screenLow + screenHigh) / 2 - (low + high) / 2;
    if (low < screenLow) return screenLow - low;
    if (high > screenHigh) return screenHigh - high;
    return 0.0f;
  };
  const Vector2 shift{inward(box.Min.X, box.Max.X, screen.Min().X, screen.Max().X),
                      inward(box.Min.Y, top, screen.Min().Y, screen.Max().Y)};
  if (shift == Vector2{}) return;
  const Vector3 center = box.Center();
  Owner()->SetPosition(Owner()->Position() +
                       camera->ScreenToWorldPoint({center.X + shift.X, center.Y + shift.Y, center.Z}) -
                       camera->ScreenToWorldPoint(center));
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
