/*
 * Fills the profile tab with the player's name, picture, clan, level, experience and gifts, and
 * starts a change of name. Create ties the model's functions to the session's services, and the
 * tab reads the player's data through them. Everything is drawn once as the element is created,
 * with the name and the picture arriving later from tasks. After that, consumable messages refresh
 * the experience and the level, while the lists stay as they were.
 */
#include "game/ui/popups/settings/profile_tab.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/popups/experience_threshold_popup.h"
#include "game/economy/levels/popups/level_up_items.h"
#include "game/profile/player/choose_name_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/account/facebook_service.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/settings/settings_popup.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

namespace {

// The name the player chose, else the one of the social account they are signed in with.
Task<std::string> LoadNickname() {
  // A chosen name is returned without asking the account. A player with neither a name nor an
  // account gets an empty string.
  std::string name = ProfileServiceUtility::GetModel<IStateModel>()->FirstName();
  if (!name.empty()) co_return name;
  const auto account = Session::Service::Get<IFacebookService>();
  if (!account->IsUserLoggedIn()) co_return name;
  co_return co_await account->LoadUserName(account->UserId());
}

Task<Ref<Sprite>> LoadAvatar() {
  const auto account = Session::Service::Get<IFacebookService>();
  if (!account->IsUserLoggedIn()) co_return nullptr;
  co_return co_await account->LoadAvatar(account->UserId());
}

// Takes its arguments by value because the coroutine outlives the call that starts it: references
// could dangle after the first wait.
Task<> ChangeNickname(Ref<SettingsPopupModel> settings, std::string nickname) {
  // Taken before the wait, so that it belongs to the session that asked. If that session ends
  // while the command runs, the settings are not brought up in the next one.
  const CancellationToken session = Session::Token();
  try {
    // Success leaves the settings closed; only an Error brings them back.
    co_await ChooseNameCommand(std::move(nickname)).Execute();
  } catch (const Error&) {
    // Closed without a name, or the name could not be taken: back to where the player was.
    if (!session.IsCancelled()) ShowElementCommand(settings, true).Execute().Forget();
  }
}

// A missing service, no clan, an invalid clan and a clan without a name all give an empty string,
// which the tab treats as having no clan.
std::string ClanName() {
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
  return clan && clan->IsValid() ? clan->Name().value_or("") : std::string();
}

}  // namespace

Ref<ProfileTabModel> ProfileTabModel::Create(const Ref<SettingsPopupModel>& settingsPopup) {
  const auto model = New<ProfileTabModel>();
  model->LevelProvider = Session::Provider::Get<IUserLevelProvider>();
  // Holds the provider rather than the model, which would otherwise keep itself alive through its
  // own member.
  model->GetLevelUpUnlockedItemsInfo = [levels = model->LevelProvider] { return levels->LevelUpUnlockingItems(); };
  model->GetNickname = &LoadNickname;
  model->GeAvatar = &LoadAvatar;
  model->GetClanName = &ClanName;
  // Weak because the settings model owns this tab's model: a strong reference back would close a
  // cycle, and neither would be freed.
  model->EditNickname = [popup = Weak<SettingsPopupModel>(settingsPopup)](std::string nickname) {
    const Ref<SettingsPopupModel> settings = popup.Lock();
    if (!settings) return;
    // The popup may have been opened on another tab. Its selectors read StartTab when it is shown,
    // so this has to be set before the settings can come back.
    settings->StartTab = OptionTab::ProfileTab;
    HideElementCommand(settings).Execute().Forget();
    // Passes on a strong reference, so that the settings model outlives its hidden popup and can
    // be shown again.
    ChangeNickname(settings, std::move(nickname)).Forget();
  };
  return model;
}

class ProfileTab final : public BaseUiElement<ProfileTabModel> {
  using Update = Message::Other::UpdateConsumables;

  Task<> OnCreateElement() override {
    // The bar needs its model before UpdateExperience writes a value into it.
    _levelProgressBar->SetModel(New<UiProgressBarModel>());
    UpdateExperience();
    UpdateLevel();
    // Neither the name nor the picture is awaited, so a slow account does not hold up the tab.
    ShowNickname().Forget();
    ShowAvatar().Forget();
    ShowClanName();
    FillLists();
    EngineEvents() += Update::Subscribe(this, &ProfileTab::OnUpdateConsumables);
    EngineEvents() += _editNicknameButton->OnClick.Subscribe(this, &ProfileTab::OnEditNicknameClick);
    return BaseUiElement::OnCreateElement();
  }

  void UpdateExperience() const {
    const auto& levels = Model()->LevelProvider;
    int experience = levels->ExperienceCount();
    const int required = levels->LevelUpExperienceQuantity();
    // At the top level the bar reads as the screen's own does: full, and named so.
    if (levels->LevelCount() >= levels->LevelCap() && !_levelCapLocalizationKey.empty()) {
      // Reached only if the template has a text for the top level; without one, that level is
      // drawn as an ordinary fraction.
      _experienceProgress->SetLocalizationKey(_levelCapLocalizationKey);
      // At the cap, 40 of 120 counts as 120 of 120, which fills the bar.
      experience = std::max(experience, required);
    } else {
      _experienceProgress->SetText(LocalizationUtility::ToGroupedFraction(experience, required));
    }
    // The casts keep the fraction, so 30 of 120 gives 0.25 and not 0. A requirement of 0 is
    // divided by as 1.
    _levelProgressBar->Model()->SetNormalizedValue(static_cast<float>(experience) /
                                                   static_cast<float>(std::max(1, required)));
  }

  void UpdateLevel() const {
    // This is a reference, but the tag's lambda below captures it by value and so holds a Ref of
    // its own, valid after this method returns.
    const auto& levels = Model()->LevelProvider;
    _levelText->SetText(std::to_string(levels->LevelCount()));
    // The top level has no next one to announce.
    if (levels->LevelCount() >= levels->LevelCap() && !_levelCapLocalizationKey.empty()) {
      _unlockedItemsTitleLocalizationTarget->SetLocalizationKey(_levelCapLocalizationKey);
      return;
    }
    // Read when the title is drawn, so that it follows a level-up while the tab is open.
    _unlockedItemsTitleLocalizationTarget->AddContextTag(
        {"level", [levels] { return std::to_string(levels->LevelCount() + 1); }});
    // Set after the tag, so that the level is already in place should the text be resolved at
    // once.
    _unlockedItemsTitleLocalizationTarget->SetLocalizationKey(_unlockedItemsTitleLocalizationKey);
  }

  Task<> ShowNickname() {
    if (!Model()->GetNickname) co_return;
    // Tied to the tab's lifetime, so that a name arriving after the tab has gone does not reach
    // its label.
    const std::string name = co_await Model()->GetNickname().WithToken(Lifetime());
    _nicknameText->SetText(name);
  }

  // A picture that cannot be had leaves the template's.
  Task<> ShowAvatar() {
    if (!Model()->GeAvatar || !_avatarPlaceholder) co_return;
    Ref<Sprite> avatar;
    try {
      avatar = co_await Model()->GeAvatar().WithToken(Lifetime());
    } catch (const CancelledError&) {
      // Caught ahead of the wider handler, so that a tab closed during the load is not logged as a
      // failed picture.
      throw;
    } catch (const std::exception& error) {
      Log::Warning(std::string("The account's picture did not load: ") + error.what());
      co_return;
    }
    // The picture is null when nobody is signed in. The image is checked again because it may have
    // been destroyed during the wait.
    if (avatar && Alive(_avatarPlaceholder)) _avatarPlaceholder->SetOverrideSprite(avatar);
  }

  // Other players name clans: the name goes in as it stands. Without a clan the template's text stays.
  void ShowClanName() const {
    const std::string name = Model()->GetClanName ? Model()->GetClanName() : std::string();
    if (!name.empty() && _clanNameText) _clanNameText->SetText(name);
  }

  // The lists show the level as it was when the tab opened.
  void FillLists() const {
    auto markers = ThresholdMarkers(Model()->LevelProvider->GetExperienceThresholds());
    // A level with no gifts on the way, as the top one, gives their row no room.
    _experienceThresholdItemsTarget->Owner()->SetActive(!markers.empty());
    // The markers are moved away here, so the check for an empty list has to come before.
    _experienceThresholdItemsTarget->SetData(_experienceThresholdItemPrefab, std::move(markers));
    const LevelUnlocks unlocks =
        Model()->GetLevelUpUnlockedItemsInfo ? Model()->GetLevelUpUnlockedItemsInfo() : LevelUnlocks{};
    _levelUpUnlockedItemsTarget->SetData(_levelUpUnlockedItemPrefab, UnlockedItemModels(unlocks));
    // A model without a source of unlocks counts as a level that opens nothing.
    ShowNothingNew(unlocks.empty());
  }

  // A level that opens nothing would leave its row blank, as if it had failed to load: it says so instead, and so
  // does the top level, after which no level opens anything.
  void ShowNothingNew(bool nothingNew) const {
    if (!_nothingNewText) return;
    const auto& levels = Model()->LevelProvider;
    const bool atCap = levels->LevelCount() >= levels->LevelCap();
    if (atCap && !_levelCapNothingNewKey.empty()) _nothingNewText->SetLocalizationKey(_levelCapNothingNewKey);
    // At the cap the text shows if it has a key, whatever the unlocks are; below the cap it
    // follows nothingNew alone.
    _nothingNewText->Owner()->SetActive(atCap ? !_levelCapNothingNewKey.empty() : nothingNew);
  }

  void OnUpdateConsumables(const Update& update) const {
    const std::string experience = Global::Config::Consumable::GetExperienceConfig()->Uid();
    const std::string level = Global::Config::Consumable::GetLevelConfig()->Uid();
    // One message may carry several changes, so the loop goes on after a match: experience and
    // level can both be among them.
    for (const Update::Change& change : update.Consumables) {
      if (change.Config->Uid() == experience) UpdateExperience();
      if (change.Config->Uid() == level) UpdateLevel();
    }
  }

  Task<> OnEditNicknameClick() {
    if (!Model()->GetNickname) co_return;
    // Loaded again instead of read from the label, which may still show the template's text if its
    // own load has not finished.
    const std::string name = co_await Model()->GetNickname().WithToken(Lifetime());
    // Copied out of the model before the call, because the edit closes the settings and the
    // function must last until it returns.
    if (const auto edit = Model()->EditNickname) edit(name);
  }

  Ref<TextTarget> _nicknameText;
  Ref<TextTarget> _clanNameText;
  Ref<TextTarget> _levelText;
  Ref<TextTarget> _experienceProgress;
  Ref<Button> _editNicknameButton;
  Ref<UiProgressBar> _levelProgressBar;
  Ref<SceneObject> _experienceThresholdItemPrefab;
  Ref<ListTarget> _experienceThresholdItemsTarget;
  Ref<SceneObject> _levelUpUnlockedItemPrefab;
  Ref<ListTarget> _levelUpUnlockedItemsTarget;
  Ref<TextTarget> _unlockedItemsTitleLocalizationTarget;
  TextKey _unlockedItemsTitleLocalizationKey;
  // Serves both the experience text and the title of the unlocks. Left empty, it makes both treat
  // the top level like any other.
  TextKey _levelCapLocalizationKey;
  Ref<TextTarget> _nothingNewText;
  // Left empty, it hides the text at the top level.
  TextKey _levelCapNothingNewKey;
  // Optional: without it no picture is asked for.
  Ref<Image> _avatarPlaceholder;

  STORED(ProfileTab, BaseUiElement, _nicknameText, _clanNameText, _levelText, _experienceProgress, _editNicknameButton,
         _levelProgressBar, _experienceThresholdItemPrefab, _experienceThresholdItemsTarget, _levelUpUnlockedItemPrefab,
         _levelUpUnlockedItemsTarget, _unlockedItemsTitleLocalizationTarget, _unlockedItemsTitleLocalizationKey,
         _levelCapLocalizationKey, _nothingNewText, _levelCapNothingNewKey, _avatarPlaceholder);
};

REGISTER_STORED(ProfileTab);

}  // namespace Tidewell
