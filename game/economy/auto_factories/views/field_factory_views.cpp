/*
 * Gives two looks to a product whose stage the growing base class works out from the clock. The
 * base calls ShowStage with an index, and the views hand it to a renderer or switch on one preview
 * object. Both can jump to the ripe stage before the timer gets there, through SetCompleteSkin,
 * which also stops the timer.
 */
#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/economy/auto_factories/views/auto_factory_renderer.h"
#include "game/economy/auto_factories/views/growing_factory_view.h"

namespace Tidewell {

// A growing crop that a renderer draws.
class FieldAutoFactoryView final : public GrowingFactoryView {
  using GrowingFactoryView::TriggerCollected;

  int StagesCount() const override { return _renderer->StagesCount(); }
  void ShowStage(int stage) override { _renderer->SetupSkin(stage); }

  void SetupReadyContracts(int readyContractsCount) override {
    // One ready product is enough for the ripe look. With none, the stage that growth has reached
    // is left alone.
    if (readyContractsCount > 0) SetCompleteSkin();
  }

  void TriggerProduction() override { ShowProduction(true); }
  // A ready product keeps the production object visible, and only an empty factory hides it.
  void TriggerReady() override { ShowProduction(true); }
  void TriggerEmpty() override { ShowProduction(false); }
  // The renderer decides when the callback runs, so the base version, which would run it at once,
  // is not called.
  void TriggerCollected(Action onComplete) override { _renderer->OnCollect(std::move(onComplete)); }

  void RaiseClick() override {
    // The click is raised before the renderer reacts. If it starts a collection at once, the
    // skeleton renderer finds the collection clip playing and skips its touch clip.
    GrowingFactoryView::RaiseClick();
    _renderer->OnClick();
  }

  void ShowProduction(bool isShown) {
    if (Alive(_productionObject)) _productionObject->SetActive(isShown);
  }

  Ref<AutoFactoryBaseRenderer> _renderer;
  Ref<SceneObject> _productionObject;

  STORED(FieldAutoFactoryView, GrowingFactoryView, _renderer, _productionObject);
};

// A growing product with one object for each size.
class FieldAutoFactorySpritesView final : public GrowingFactoryView {
  using GrowingFactoryView::TriggerCollected;

  int StagesCount() const override { return static_cast<int>(_previews.size()); }

  void ShowStage(int stage) override {
    // An empty preview list gives 0 stages, so SetCompleteSkin asks for stage -1, which ends here
    // with a log entry.
    if (stage < 0 || stage >= StagesCount()) return Log::Error("CropPreview can not be null");
    DisablePreviews();
    // The size decides, not the position: if entries 0 and 1 have the same size, stage 1 shows the
    // object of entry 0. The search cannot fail, as the stage's own entry matches.
    const auto shown = std::ranges::find(_previews, _previews[stage].Size, &CropPreview::Size);
    if (shown->Preview) shown->Preview->SetActive(true);
  }

  void OnValidate() override {
    GrowingFactoryView::OnValidate();
    if (_previews.empty()) Log::Error("FieldAutoFactorySpritesView has no preview");
  }

  // The stage timer knows nothing of a speed-up, or of a collection that a full storage refused.
  void TriggerReady() override { SetCompleteSkin(); }

  void TriggerCollected(Action onComplete) override {
    // Hidden before the callback runs, since the callback may start the next product and its first
    // stage must stay visible.
    DisablePreviews();
    GrowingFactoryView::TriggerCollected(std::move(onComplete));
  }

  void DisablePreviews() {
    for (const CropPreview& preview : _previews)
      if (preview.Preview) preview.Preview->SetActive(false);
  }

  std::vector<CropPreview> _previews;

  STORED(FieldAutoFactorySpritesView, GrowingFactoryView, _previews);
};

REGISTER_STORED(FieldAutoFactoryView);
REGISTER_STORED(FieldAutoFactorySpritesView);

}  // namespace Tidewell
