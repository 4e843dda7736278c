/*
 * Moves the loading visuals: a fill that goes up in steps, a bar that grows in width and a wheel
 * that turns while enabled. The bar needs Initialize before SetProgress, whose widths are
 * fractions of the one measured there.
 */
#include "game/ui/popups/loading/progress_components.h"

#include <cmath>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

void FillProgress::UpdateProgress(float percentage) const {
  Owner()->SetActive(true);
  // Rounds down to whole steps: with 20 steps, 47 percent gives 9.4, then 9, and so a fill of
  // 0.45.
  _image->SetFillAmount(std::floor(percentage * _steps / 100) / _steps);
}

void ProgressBarSliced::Initialize() {
  // Measured before SetProgress(0) narrows the image, or the full width would be lost.
  _defaultSizeX = ProgressImage->GetRect()->Size().X;
  SetProgress(0);
}

void ProgressBarSliced::SetProgress(float progress) const {
  const Ref<RectTransform> rect = ProgressImage->GetRect();
  rect->SetSize({_defaultSizeX * progress, rect->Size().Y});
  ProgressText->SetText(Format("{:g}%", progress * 100));
}

void LoadingWheel::OnEnable() { WhileEnabled(Loop::On(Stage::Frame).Subscribe(this, &LoadingWheel::Turn)); }

void LoadingWheel::Turn() const {
  constexpr float DegreesPerSecond = 150;
  // Scaled by the frame's time, so the speed does not hang on the frame rate: 0.1 seconds turn it
  // by 15 degrees.
  const float angle = _wheel->LocalEulerAngles().Z - DegreesPerSecond * Time::DeltaTime();
  _wheel->SetLocalEulerAngles({0, 0, std::fmod(angle, 360.0f)});
}

void LoadingWheelController::Show() const { _loadingWheel->SetActive(true); }

void LoadingWheelController::Hide() const { _loadingWheel->SetActive(false); }

REGISTER_STORED(FillProgress);
REGISTER_STORED(ProgressBarSliced);
REGISTER_STORED(LoadingWheel);
REGISTER_STORED(LoadingWheelController);

}  // namespace Tidewell
