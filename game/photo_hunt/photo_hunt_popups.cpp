#include "game/photo_hunt/photo_hunt_popups.h"

#include <cmath>
#include <utility>

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/track_entry.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/collections/lists.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/levels/popups/level_up_items.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/input/veil.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

// The dial: a spin is paid, the ring turns to the segment drawn beforehand, the camera shoots, and the progress grows.
class PhotoHuntPopup final : public BaseUiElement<PhotoHuntPopupModel>, public IAssetsHolder {
public:
  static constexpr char VEIL_GAME_OBJECT_NAME[] = "Veil";

  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_photoRotationClipReference, _photoShotClipReference});
    return assets;
  }

private:
  void OnShow() override {
    const auto model = Model();
    model->KeepVisualAppliance = true;
    if (_progressBar) _progressBar->SetAndUpdateModel(New<UiProgressBarModel>());
    EngineEvents() += _photoButton->OnClick.Subscribe(this, &PhotoHuntPopup::OnClick);
    if (_priceText) _priceText->SetText(std::to_string(model->Price));
    if (!model->PossibleResults.empty() && model->PossibleResults.size() == _resultTexts.size())
      for (size_t index = 0; index < _resultTexts.size(); ++index)
        if (_resultTexts[index]) _resultTexts[index]->SetText(std::to_string(model->PossibleResults[index]));
    KeepNumbersUpright();
    ShowProgress(model->Progress ? model->Progress() : std::pair<uint32_t, uint32_t>{});
    ShowRewards(model->Rewards);
  }

  // What the photo will pay stands beside the dial, so that a spin's price is weighed against it.
  void ShowRewards(const std::vector<Ref<IItemConsumableAttachment>>& rewards) const {
    if (!_rewardItemsTarget) return;
    if (const auto group = _rewardItemsTarget->Owner()->Parent()) group->SetActive(!rewards.empty());
    const auto toCell = [](const auto& reward) { return New<LevelUpRewardItemModel>(reward); };
    _rewardItemsTarget->SetData(_rewardItemPrefab, GetConverted(rewards, toCell));
  }

  void OnEnable() override {
    BaseUiElement::OnEnable();
    SetInteractable(true);
    if (const auto veil = FindVeil()) {
      _veilOriginalTransparency = veil->Transparency();
      veil->SetTransparency(0);
    }
  }

  void OnDisable() override {
    if (const auto veil = FindVeil()) veil->SetTransparency(_veilOriginalTransparency);
    BaseUiElement::OnDisable();
  }

  Ref<Veil> FindVeil() {
    if (_veil) return _veil;
    const auto parent = Owner()->Parent();
    if (!parent) return nullptr;
    for (const auto& child : parent->Children())
      if (child->Name() == VEIL_GAME_OBJECT_NAME) return _veil = child->GetComponent<Veil>();
    return nullptr;
  }

  void ShowProgress(std::pair<uint32_t, uint32_t> progress) {
    const auto [current, target] = progress;
    const uint32_t shown = std::min(current, target);
    if (_progressText) _progressText->SetText(LocalizationUtility::ToGroupedFraction(shown, target));
    if (_progressBar && _progressBar->Model())
      _progressBar->Model()->SetNormalizedValue(target == 0 ? 0.0f : static_cast<float>(shown) / target);
  }

  void SetInteractable(bool interactable) {
    if (_nonDrawingGraphic) _nonDrawingGraphic->SetRaycastTarget(!interactable);
    if (_photoButton) _photoButton->SetInteractable(interactable);
  }

  void OnClick() {
    if (_popupLocked) return;
    Spin().Forget();
  }

  Task<> Spin() {
    const auto model = Model();
    if (!model->ButtonClick || !model->TrySpendEnergy) co_return;
    _popupLocked = true;  // While the price is asked for, a second tap starts nothing.
    bool paid = false;
    try {
      paid = co_await model->TrySpendEnergy();
    } catch (...) {
      _popupLocked = false;
      throw;
    }
    if (!paid || !IsAlive()) {
      _popupLocked = false;
      co_return;
    }
    _spinPending = true;
    _completions = _skeletonGraphic->State()->OnComplete.Subscribe(this, &PhotoHuntPopup::OnAnimationComplete);
    SetInteractable(false);
    const float angle = model->ButtonClick();
    if (_photoRotationClipReference.IsSet()) PlayEffectCommand{_photoRotationClipReference}.Execute().Forget();

    // The ring starts from where it stands within one turn, so every spin makes its full turns.
    Vector3 angles = _smallRing->LocalEulerAngles();
    angles.Z = std::fmod(angles.Z, 360.0f);
    _smallRing->SetLocalEulerAngles(angles);
    Tweens::Rotate(_smallRing, {0, 0, -angle}, 2)
        ->SetId(_smallRing)
        ->OnUpdate(Bind(this, &PhotoHuntPopup::KeepNumbersUpright))
        ->OnComplete(Bind(this, [this] {
          KeepNumbersUpright();
          if (_photoShotClipReference.IsSet()) PlayEffectCommand{_photoShotClipReference}.Execute().Forget();
          UpdateProgress().Forget();
        }));
  }

  // The numbers ride round with the ring but stay upright on the screen, so that the one that stops under the pointer
  // reads as it is.
  void KeepNumbersUpright() const {
    for (const auto& text : _resultTexts)
      if (text) text->Owner()->SetEulerAngles({});
  }

  Task<> UpdateProgress() {
    const auto model = Model();
    if (!_popupLocked || !model->RotationEnd || !std::exchange(_spinPending, false)) co_return;
    co_await model->RotationEnd();
    if (!IsAlive()) co_return;
    const auto& state = _skeletonGraphic->State();
    state->ClearTracks();
    state->SetAnimation(0, _shotAnimationName, false);
  }

  // A spin was counted as it was paid for; a dial closed while it turns still completes the hunt that it finished.
  void OnHide() override {
    const auto model = Model();
    if (!std::exchange(_spinPending, false) || !model->RotationEnd) return;
    ApplyClosedSpin(model).Forget();
  }

  static Task<> ApplyClosedSpin(Ref<PhotoHuntPopupModel> model) {
    co_await model->RotationEnd();
    if (model->CheckComplete) model->CheckComplete();
  }

  // Only the shot's end finishes a spin: a static animation that ends meanwhile leaves the dial locked.
  void OnAnimationComplete(const Ref<TrackEntry>& entry) {
    if (!entry || entry->Name() != _shotAnimationName) return;
    _completions.Reset();
    _popupLocked = false;
    const auto model = Model();
    const auto progress = model->Progress ? model->Progress() : std::pair<uint32_t, uint32_t>{};
    ShowProgress(progress);
    SetInteractable(true);
    if (!_staticAnimationName.empty()) _skeletonGraphic->State()->SetAnimation(0, _staticAnimationName, false);
    if (progress.first >= progress.second && model->CheckComplete && model->CheckComplete()) Hide();
  }

  Ref<Button> _photoButton;
  Ref<ColoredUiProgressBar> _progressBar;
  Ref<TextTarget> _progressText;
  Ref<TextTarget> _priceText;
  Ref<SceneObject> _smallRing;
  Ref<Graphic> _nonDrawingGraphic;
  Ref<SkeletonGraphic> _skeletonGraphic;
  AssetReferenceAudioClip _photoRotationClipReference;
  AssetReferenceAudioClip _photoShotClipReference;
  std::string _shotAnimationName;
  std::string _staticAnimationName;
  std::vector<Ref<TextTarget>> _resultTexts;
  Ref<SceneObject> _rewardItemPrefab;
  Ref<ListTarget> _rewardItemsTarget;
  float _veilOriginalTransparency = 0;
  bool _popupLocked = false;
  bool _spinPending = false;  // Paid, and not yet taken off the spot.
  Ref<Veil> _veil;
  Subscription _completions;

  STORED(PhotoHuntPopup, BaseUiElement, _photoButton, _progressBar, _progressText, _priceText, _smallRing,
         _nonDrawingGraphic, _skeletonGraphic, _photoRotationClipReference, _photoShotClipReference, _shotAnimationName,
         _staticAnimationName, _resultTexts, _rewardItemPrefab, _rewardItemsTarget);
};

// The finished photo of a spot. Its rewards set off from their row as it goes, by Collect or by its cross.
class PhotoPopup final : public BaseUiElement<PhotoPopupModel> {
  void OnShow() override {
    if (_photoImage) _photoImage->SetOverrideSprite(Model()->PhotoSprite);
    if (!_rewardItemsTarget) return;
    _rewardItemsTarget->Owner()->SetActive(!Model()->Rewards.empty());
    const auto toCell = [](const auto& reward) { return New<LevelUpRewardItemModel>(reward); };
    _rewardItemsTarget->SetData(_rewardItemPrefab, GetConverted(Model()->Rewards, toCell));
  }

  // As it starts to close, so that the pieces leave the row that names them.
  Task<> OnPreDestroyElement() override {
    if (const auto pickUp = std::exchange(Model()->PickUpReward, nullptr))
      pickUp(_rewardItemsTarget ? _rewardItemsTarget->Owner()->Position() : Owner()->Position());
    return {};
  }

  Ref<Image> _photoImage;
  Ref<SceneObject> _rewardItemPrefab;
  Ref<ListTarget> _rewardItemsTarget;

  STORED(PhotoPopup, BaseUiElement, _photoImage, _rewardItemPrefab, _rewardItemsTarget);
};

// The camera over a photo spot: a tap on it is a tap on the spot.
class PhotoHuntBubble final : public ClickableBubble<PhotoHuntBubbleModel> {
  void OnShow() override {
    if (_bubbleButton)
      _clicks = _bubbleButton->OnClick.Subscribe(this, [this] {
        if (const auto model = Model(); model && model->OnClick) model->OnClick();
      });
    Owner()->SetSiblingIndex(10);
  }

  void OnHide() override { _clicks.Reset(); }

  Ref<Button> _bubbleButton;
  Subscription _clicks;

  STORED(PhotoHuntBubble, ClickableBubble, _bubbleButton);
};

// The island album: each frame that the model opens shows its photo, in its own place.
class PhotoHuntBoardPopup final : public BaseUiElement<PhotoHuntBoardPopupModel> {
  Task<> OnPreCreateElement() override {
    // Without a reward to wait for, the album opens whatever the template's conditions say.
    if (!Model()->WaitPhotoReward) IgnoreBehaviourConditions(true);
    return BaseUiElement::OnPreCreateElement();
  }

  void OnShow() override {
    BaseUiElement::OnShow();
    const auto& infos = Model()->PhotoHuntBoardElementInfos;
    if (infos.size() > _photoImages.size())
      return Log::Error("Length of photoHuntBoardElementInfos and _photoImages must be equal.");
    for (size_t index = 0; index < infos.size(); ++index) {
      const auto& info = infos[index];
      if (!info.Opened()) continue;  // A photo not taken yet keeps its place; those after it show all the same.
      const auto image = _photoImages[index];
      if (!image) continue;
      if (!info.PlayOpenAnimation()) {
        image->SetOverrideSprite(info.PhotoSprite());
        continue;
      }
      Tweens::Tint(image, Color::Clear(), 1)->OnComplete(Bind(image, [image = image.Get(), photo = info.PhotoSprite()] {
        image->SetOverrideSprite(photo);
        Tweens::Tint(Ref<Image>(image), Color::White(), 1);
      }));
    }
  }

  std::vector<Ref<Image>> _photoImages;

  STORED(PhotoHuntBoardPopup, BaseUiElement, _photoImages);
};

// A photo found taken as the town loads waits for the loading screen, which takes away what opens under it.
Task<> ShowPhotoPopup(Ref<Sprite> photo, std::vector<Ref<IItemConsumableAttachment>> rewards,
                      std::function<void(std::optional<Vector3>)> pickUp) {
  if (!pickUp) pickUp = [](std::optional<Vector3>) {};
  if (!photo) {
    pickUp(std::nullopt);
    co_return;
  }
  const CancellationToken session = Session::Token();
  if (!co_await SafeAwait(WaitUntil([] { return !LoadingScreenShows(); }, session), session)) co_return;
  const auto model = New<PhotoPopupModel>();
  model->PhotoSprite = photo;
  model->Rewards = std::move(rewards);
  model->PickUpReward = [pickUp, session](Vector3 from) {
    if (!session.IsCancelled()) pickUp(from);
  };
  const auto shown = co_await SafeAwait(ShowElementCommand(model, true).ExecuteAfterOthers(), session);
  if (shown && !*shown && std::exchange(model->PickUpReward, nullptr)) pickUp(std::nullopt);
}

REGISTER_STORED(PhotoHuntPopup);
REGISTER_STORED(PhotoPopup);
REGISTER_STORED(PhotoHuntBubble);
REGISTER_STORED(PhotoHuntBoardPopup);

}  // namespace Tidewell
