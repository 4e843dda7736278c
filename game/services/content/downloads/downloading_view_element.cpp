/*
 * Shows a download as a shrinking cover over a bar, a percentage and a title with megabytes,
 * driven by the status events it subscribes to. OnEnable makes the panel the one that Default
 * finds, Show ties it to one download and Hide cuts that tie. A Completed status hides the panel
 * but keeps the subscription.
 */
#include "game/services/content/downloads/downloading_view_element.h"

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/engine.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/services/localization/packs/localization_simple_pack_config.h"
#include "game/services/localization/packs/pack_texts.h"
#include "game/ui/framework/behaviours/ui_element_behaviour.h"

namespace Tidewell {

namespace {

struct EnabledDownloadingView final : EngineModule {
  Weak<DownloadingViewElement> View;
};

}  // namespace

Ref<DownloadingViewElement> DownloadingViewElement::Default() {
  const auto view = Engine::Module<EnabledDownloadingView>().View.Lock();
  return view && view->IsActiveAndEnabled() ? view : nullptr;
}

void DownloadingViewElement::OnEnable() {
  // Measured once, before UpdateProgress resizes this same rectangle; a later enable would
  // otherwise take a shrunken cover for the full size.
  if (_defaultSize == Vector2()) _defaultSize = _progress->GetRect()->Size();
  Engine::Module<EnabledDownloadingView>().View = this;
  UpdateProgress(0);
}

void DownloadingViewElement::Show(const Ref<DownloadingProgress>& model) {
  Hide();
  _title = PackTexts(_localization).Get(_localizationKey);
  UpdateTitle(0, 0);
  UpdateProgress(0);
  _currentProcess = model->OnProgress.Subscribe(this, &DownloadingViewElement::OnUpdateProcess);
}

void DownloadingViewElement::Hide() {
  _currentProcess = {};
  SetVisible(false);
}

void DownloadingViewElement::OnUpdateProcess(const DownloadingStatus& status) const {
  SetVisible(status.State != DownloadingState::Completed);
  _titleText->Owner()->SetActive(status.State == DownloadingState::Progress);
  _loadingWheel->SetActive(status.State == DownloadingState::Wait);
  // A Wait status carries 1 and -1 instead of real figures, and that 1 would fill the bar;
  // returning here leaves the last figures in place.
  if (status.State != DownloadingState::Progress) return;
  UpdateProgress(status.NormalizedProgress);
  UpdateTitle(status.RemainedBytes, status.TotalBytes);
}

void DownloadingViewElement::SetVisible(bool isVisible) const {
  _body->SetActive(isVisible);
  _canvasGroup->SetAlpha(isVisible ? 1 : 0);
}

void DownloadingViewElement::UpdateProgress(float fraction) const {
  // At 0.25 a cover 400 wide shrinks to 300 and the label reads 25%; the percentage is cut, not
  // rounded, so 0.999 reads 99%.
  _progress->GetRect()->SetSize({(1 - fraction) * _defaultSize.X, _defaultSize.Y});
  _percentText->SetText(Format("{0}%", TruncateToInt(fraction * 100)));
}

void DownloadingViewElement::UpdateTitle(int64_t remainedBytes, int64_t totalBytes) const {
  const auto megabytes = [](int64_t bytes) { return static_cast<double>(bytes) / 1048576; };
  std::string text = _title + "\n";
  // With 10485760 bytes in all and 2621440 left the line reads 7.50/10.00 Mb; a zero in either
  // leaves the title without figures.
  if (remainedBytes != 0 && totalBytes != 0)
    text += Format("\n{:.2f}/{:.2f} Mb", megabytes(totalBytes - remainedBytes), megabytes(totalBytes));
  _titleText->SetText(text);
}

REGISTER_STORED(DownloadingViewElement);

}  // namespace Tidewell
