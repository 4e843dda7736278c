#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/popups/level_up_popup.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/counters/held_back_count.h"
#include "game/ui/counters/punching_counter.h"
#include "game/ui/popups/settings/settings_popup.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

// The player's level and experience. Experience that is still flying shows only when it lands.
class ScreenExperienceUiElement final : public PunchingCounter {
  using Effect = Message::Effect::Consumable::Begin;
  using Landing = Message::Effect::Consumable::End;
  using Update = Message::Other::UpdateConsumables;

  void OnShow() override {
    _experienceConfig = Global::Config::Consumable::GetExperienceConfig();
    _levelConfig = Global::Config::Consumable::GetLevelConfig();
    _levelProvider = Session::Provider::Get<IUserLevelProvider>();
    _uiProgressBar->SetAndUpdateModel(New<UiProgressBarModel>());
    // Shown again, it heard none of the landings while it was away: nothing it knows of is flying.
    _flying = {};

    EngineEvents() += Effect::Subscribe(this, &ScreenExperienceUiElement::OnEffectBegin);
    EngineEvents() += Landing::Subscribe(this, &ScreenExperienceUiElement::OnEffectEnd);
    EngineEvents() += Update::Subscribe(this, &ScreenExperienceUiElement::OnUpdateConsumables);
    EngineEvents() += _button->OnClick.Subscribe(&OnButtonClick);
    EngineEvents() += Message::Ui::Element::PopupShown::Subscribe(this, &ScreenExperienceUiElement::OnPopupShown);
    UpdateExperienceCount();
    UpdateLevelCount();
  }

  // The next level shows only once the gift of the last one has opened, or when none is coming, or when the gifts
  // wait for what the player works in, such as the achievements whose claim brought the level: the bar then says at
  // once what is true.
  bool IsLevelHeld() const { return _heldLevel > 0; }

  void HoldLevel() {
    if (IsLevelHeld() || _shownLevel < 1 || !_levelProvider->IsPopupDelayed()) return;
    _heldLevel = _shownLevel;
    _experienceProgress->SetText(Format("{0}/{0}", _shownRequired));
    _uiProgressBar->Model()->SetNormalizedValue(1);
    ReleaseLevelWhenNoGiftComes().Forget();
  }

  Task<> ReleaseLevelWhenNoGiftComes() {
    co_await WaitUntil(
        [self = Ref<ScreenExperienceUiElement>(this)] {
          return !self->IsLevelHeld() || !self->_levelProvider->IsPopupDelayed() ||
                 self->_levelProvider->IsPopupHeldByPlayer();
        },
        Token());
    ReleaseLevel();
  }

  void ReleaseLevel() {
    if (!std::exchange(_heldLevel, 0)) return;
    UpdateExperienceCount();
    UpdateLevelCount();
  }

  void OnPopupShown(const Message::Ui::Element::PopupShown& shown) {
    if (As<LevelUpPopupModel>(shown.ElementModel)) ReleaseLevel();
  }

  bool IsExperience(const Ref<IConsumableConfig>& config) const {
    return config && config->Uid() == _experienceConfig->Uid();
  }

  // Experience whose effect is deferred was added silently: the level module counts it only once it lands, so there is
  // nothing to hold back for it meanwhile.
  void OnEffectBegin(const Effect& effect) {
    if (IsExperience(effect.Config) && !effect.IsDeferred) _flying.TakeOff(effect.Count);
  }

  void OnEffectEnd(const Landing& landing) {
    if (!IsExperience(landing.Config)) return;
    if (landing.IsDeferred)
      AnnounceDeferred(landing);
    else
      _flying.Land(landing.Count);
    UpdateExperienceCount();
    DoPunchAnimation(_starIcon);
  }

  // It was added silently, and this is how the level module comes to hear of it.
  void AnnounceDeferred(const Landing& landing) const {
    const int before = _levelProvider->ExperienceCount();
    Update::Publish(std::vector<Update::Change>{{landing.Config, before, before + landing.Count}},
                    ConsumableChangeReason{});
  }

  // Every change shows, also while experience flies: what flies is held back from the count, and a piece that never
  // lands, as one whose flight was cut off, cannot silence the counter.
  void OnUpdateConsumables(const Update& update) {
    for (const Update::Change& change : update.Consumables) {
      const bool isLevel = change.Config->Uid() == _levelConfig->Uid();
      if (isLevel && change.CurrentCount > change.PreviousCount) HoldLevel();
      if (isLevel || IsExperience(change.Config)) UpdateExperienceCount();
      if (isLevel) UpdateLevelCount();
    }
  }

  void UpdateExperienceCount() {
    if (IsLevelHeld()) return;
    int experience = _levelProvider->ExperienceCount();
    const int required = _levelProvider->LevelUpExperienceQuantity();
    // The top level leads nowhere further: the bar says so, full, whatever experience is still earned there.
    if (_levelProvider->LevelCount() >= _levelProvider->LevelCap()) {
      _experienceProgress->SetLocalizationKey(_levelCapLocalizationKey);
      experience = std::max(experience, required);
    } else {
      experience = _flying.Shown(experience);
      _experienceProgress->SetText(LocalizationUtility::ToGroupedFraction(experience, required));
    }
    _shownRequired = required;
    _uiProgressBar->Model()->SetNormalizedValue(static_cast<float>(experience) /
                                                static_cast<float>(std::max(1, required)));
  }

  void UpdateLevelCount() {
    if (IsLevelHeld()) return;
    _shownLevel = _levelProvider->LevelCount();
    _levelText->SetText(std::to_string(_shownLevel));
  }

  static void OnButtonClick() {
    const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
    if (!interaction || !interaction->IsDragNow()) ShowSettingsPopupCommand{OptionTab::ProfileTab}.Execute().Forget();
  }

  TextKey _levelCapLocalizationKey;
  Ref<Button> _button;
  Ref<UiProgressBar> _uiProgressBar;
  Ref<TextTarget> _levelText;
  Ref<TextTarget> _experienceProgress;
  Ref<SceneObject> _starIcon;

  Ref<IUserLevelProvider> _levelProvider;
  Ref<ItemConsumableConfig> _experienceConfig;
  Ref<IConsumableConfig> _levelConfig;
  HeldBackCount _flying;
  int _shownLevel = 0;
  int _shownRequired = 0;
  int _heldLevel = 0;  // While the gift of that level has not opened.

  STORED(ScreenExperienceUiElement, PunchingCounter, _levelCapLocalizationKey, _button, _uiProgressBar, _levelText,
         _experienceProgress, _starIcon);
};

REGISTER_STORED(ScreenExperienceUiElement);

}  // namespace Tidewell
