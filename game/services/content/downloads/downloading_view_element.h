#pragma once

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/services/content/downloads/downloading_progress.h"

namespace Tidewell {

class CanvasGroup;
class IUiElementBehaviour;
class Image;
class LocalizationSimplePackConfig;
class TextLabel;

// The panel that shows a download for which the player has to wait. It stands in the interface all the time, unseen.
class DownloadingViewElement final : public Component {
public:
  // The one that is enabled, or null.
  static Ref<DownloadingViewElement> Default();

  const Ref<IUiElementBehaviour>& AlertPopupBehaviour() const { return _alertPopupBehaviour; }

  // The panel appears with the first report.
  void Show(const Ref<DownloadingProgress>& model);
  void Hide();

private:
  void OnAwake() override { SetVisible(false); }
  void OnEnable() override;
  void OnDisable() override { Hide(); }

  void OnUpdateProcess(const DownloadingStatus& status) const;
  void SetVisible(bool isVisible) const;
  void UpdateProgress(float fraction) const;
  void UpdateTitle(int64_t remainedBytes, int64_t totalBytes) const;

  Ref<SceneObject> _body;
  Ref<SceneObject> _loadingWheel;
  Ref<CanvasGroup> _canvasGroup;
  Ref<Image> _progress;  // Covers what is still missing of the bar.
  Ref<TextLabel> _percentText;
  Ref<TextLabel> _titleText;
  Ref<IUiElementBehaviour> _alertPopupBehaviour;
  Ref<LocalizationSimplePackConfig> _localization;
  TextKey _localizationKey;
  Vector2 _defaultSize;
  std::string _title;
  Subscription _currentProcess;

  STORED(DownloadingViewElement, Component, _body, _loadingWheel, _canvasGroup, _progress, _percentText, _titleText,
         _alertPopupBehaviour, _localization, _localizationKey);
};

}  // namespace Tidewell
