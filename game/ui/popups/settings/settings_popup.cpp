/*
 * Builds the settings popup and the main screen's button that opens it. The command makes one
 * model with a model for each tab inside; the popup turns these into selectors, and a selector
 * that is switched on puts its tab's content under the shared parent. Achievement messages keep
 * two badges current, one on the achievements' selector and one on the button.
 */
#include "game/ui/popups/settings/settings_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/skins/popups/change_skin_button.h"
#include "game/narrative/achievements/achievement_messages.h"
#include "game/narrative/achievements/achievement_tab.h"
#include "game/narrative/achievements/i_achievement.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "game/social/account/facebook_connect_button.h"
#include "game/social/apple/apple_sign_in_button.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/settings/profile_tab.h"
#include "game/ui/popups/settings/settings_tab.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/badges/count_badge.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"
#include "game/ui/widgets/tabs/tab_target.h"

namespace Tidewell {

Task<> ShowSettingsPopupCommand::Execute() const {
  const auto model = New<SettingsPopupModel>();
  model->StartTab = Tab;
  // The popup's model is made first because the tabs' models are created from it. Its start tab
  // decides which selector begins selected.
  model->ProfileTabModel = ProfileTabModel::Create(model);
  model->SettingsTabModel =
      SettingsTabModel::Create(model, FacebookConnectButtonModel::Create(model), AppleSignInButtonModel::Create(model));
  model->AchievementTabModel = AchievementTabModel::Create();
  // This tab has no data of its own, but its content is still given a model when it is put in.
  model->DecorationEventTabModel = New<BaseUiElementModel>();
  return ShowElementCommand(model, true).Execute();
}

struct SettingsTabSelectorModel final : BaseTabSelectorModel {
  Ref<Sprite> TabSelectorIcon;
  std::function<int()> WaitingRewards;  // For the achievements' tab: the rewards to claim there, on its badge.
};

class SettingsTabSelector final : public BaseTabSelector<SettingsTabSelectorModel> {
  void OnShow() override {
    BaseTabSelector::OnShow();
    // The selected and the deselected view take the same icon, so it stays when the selection
    // changes.
    for (const auto& image : {_selectedIconImage, _deselectedIconImage})
      image->SetOverrideSprite(Model()->TabSelectorIcon);
    UpdateBadge();
    // Only the achievements' selector has this function. The others set their badge to 0 once and
    // need no message.
    if (Model()->WaitingRewards)
      EngineEvents() += Message::Other::Achievements::Updated::Subscribe(this, &SettingsTabSelector::UpdateBadge);
  }

  void UpdateBadge() const { _badge.Show(Model()->WaitingRewards ? Model()->WaitingRewards() : 0); }

  Ref<Image> _selectedIconImage;
  Ref<Image> _deselectedIconImage;
  CountBadge _badge;

  STORED(SettingsTabSelector, TabSelectorCore, _selectedIconImage, _deselectedIconImage, _badge);
};

// The frame of the options window; it holds the content of one tab at a time.
class SettingsPopup final : public BaseUiElement<SettingsPopupModel> {
  void OnShow() override {
    _skinsButton->Setup();
    // The tabs come in this order whichever one the popup starts on; the start tab is marked by
    // DefaultSelected in its selector.
    _tabTarget->SetSelectors(
        _settingsTabSelectorTemplate,
        std::vector{
            Selector(OptionTab::ProfileTab, _profileTabSelectorIcon, _profileTabTemplate, Model()->ProfileTabModel,
                     _profileTabTitle),
            AchievementsSelector(),
            Selector(OptionTab::SettingsTab, _settingsTabSelectorIcon, _settingsTabTemplate, Model()->SettingsTabModel,
                     _settingsTabTitle),
            Selector(OptionTab::DecorationEventTab, _decorationEventTabSelectorIcon, _decorationEventTabTemplate,
                     Model()->DecorationEventTabModel, _decorationEventTabTitle),
        });
  }

  // The window is titled after the tab it shows.
  Ref<SettingsTabSelectorModel> Selector(OptionTab tab, const Ref<Sprite>& icon, const Ref<UiElementCore>& content,
                                         const Ref<IUiElementModel>& model, const TextKey& title) {
    const auto selector = New<SettingsTabSelectorModel>();
    // Read each time the popup is shown, so a StartTab changed while it was closed takes effect
    // when it comes back.
    selector->DefaultSelected = tab == Model()->StartTab;
    selector->TabSelectorIcon = icon;
    // Copies the content, the model and the title into the function, which runs after this
    // method's reference parameters have gone.
    selector->OnSwitched = Bind(this, [=, this](bool selected) {
      // A tab that is being left must not set the title, or it could overwrite that of the tab
      // taking its place.
      if (selected && _title && !title.empty()) _title->SetLocalizationKey(title);
      UpdatePopupContent(content, model, selected);
    });
    return selector;
  }

  Ref<SettingsTabSelectorModel> AchievementsSelector() {
    const auto achievements = Model()->AchievementTabModel;
    auto selector = Selector(OptionTab::AchievementTab, _achievementTabSelectorIcon, _achievementTabTemplate,
                             achievements, _achievementTabTitle);
    // Holds the tab's model, not the selector, which would otherwise own itself through this
    // function. The rewards are counted afresh at each call.
    selector->WaitingRewards = [achievements] { return WaitingRewardsCount(achievements->Achievements); };
    return selector;
  }

  // Removes whatever content is there, even if another tab put it in. The tab being left therefore
  // has to report before the one being opened: in the reverse order the new content would be taken
  // out again.
  void UpdatePopupContent(const Ref<UiElementCore>& content, const Ref<IUiElementModel>& model, bool selected) {
    // The field is cleared before the element is unregistered, so it does not point to content on
    // its way out.
    if (_popupContent) UnregisterElement(std::exchange(_popupContent, nullptr));
    if (!selected) return;
    _popupContent = Instantiate(content, _popupContentParent);
    // Set before registering, so that the element already has its data when the popup takes it in.
    _popupContent->SetModel(model);
    RegisterElement(_popupContent, _popupContentParent);
  }

  // The content of the selected tab; null until one is selected, and again after a tab is switched
  // off with none in its place.
  Ref<IUiElement> _popupContent;
  Ref<UiElementCore> _profileTabTemplate;
  Ref<Sprite> _profileTabSelectorIcon;
  Ref<UiElementCore> _settingsTabTemplate;
  Ref<Sprite> _settingsTabSelectorIcon;
  Ref<UiElementCore> _achievementTabTemplate;
  Ref<Sprite> _achievementTabSelectorIcon;
  Ref<UiElementCore> _decorationEventTabTemplate;
  Ref<Sprite> _decorationEventTabSelectorIcon;
  Ref<SceneObject> _popupContentParent;
  // One template serves all the selectors, which differ by the icon and the functions in their
  // models.
  Ref<SettingsTabSelector> _settingsTabSelectorTemplate;
  Ref<TabTarget> _tabTarget;
  Ref<ChangeSkinButton> _skinsButton;
  Ref<TextTarget> _title;
  // A tab whose title is left empty keeps the title that the window had before.
  TextKey _profileTabTitle;
  TextKey _achievementTabTitle;
  TextKey _settingsTabTitle;
  TextKey _decorationEventTabTitle;

  // _popupContent is not listed, since it is made while the popup runs and does not come from the
  // template.
  STORED(SettingsPopup, BaseUiElement, _profileTabTemplate, _profileTabSelectorIcon, _settingsTabTemplate,
         _settingsTabSelectorIcon, _achievementTabTemplate, _achievementTabSelectorIcon, _decorationEventTabTemplate,
         _decorationEventTabSelectorIcon, _popupContentParent, _settingsTabSelectorTemplate, _tabTarget, _skinsButton,
         _title, _profileTabTitle, _achievementTabTitle, _settingsTabTitle, _decorationEventTabTitle);
};

// The main screen's button that opens it. Its badge counts the achievements' rewards that wait in there.
class SettingsUiElement final : public BaseUiElement<BaseUiElementModel> {
  void OnShow() override {
    EngineEvents() += _settingsButton->OnClick.Subscribe([] { return ShowSettingsPopupCommand().Execute(); });
    // Drawn at once with what is known so far. The achievements may be initialised only later, so
    // that message is listened to as well as their updates.
    UpdateAchievementsBadge();
    EngineEvents() +=
        Message::Other::Achievements::Updated::Subscribe(this, &SettingsUiElement::UpdateAchievementsBadge);
    EngineEvents() +=
        Message::Other::Achievements::Initialized::Subscribe(this, &SettingsUiElement::UpdateAchievementsBadge);
  }

  void UpdateAchievementsBadge() const {
    // The button can show in a session without this service, and its badge then gets 0.
    const auto achievements = Session::Service::TryGet<IAchievementService>();
    _achievementsBadge.Show(achievements ? WaitingRewardsCount(achievements->Achievements()) : 0);
  }

  Ref<Button> _settingsButton;
  CountBadge _achievementsBadge;

  STORED(SettingsUiElement, BaseUiElement, _settingsButton, _achievementsBadge);
};

// The root of a screen.
class FullScreenUiElement final : public BaseUiElement<BaseUiElementModel> {
  STORED(FullScreenUiElement, BaseUiElement);
};

REGISTER_STORED(SettingsTabSelector);
REGISTER_STORED(SettingsPopup);
REGISTER_STORED(SettingsUiElement);
REGISTER_STORED(FullScreenUiElement);

}  // namespace Tidewell
