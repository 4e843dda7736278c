/*
 * Builds the model of the settings tab and runs its view. The factory fills the model with
 * callbacks that reach the session's services; on show, the view copies the current state into its
 * controls and subscribes its buttons and switches to those callbacks. The sound switches write
 * both the profile state and the audio volumes. A change of language goes through the chooser
 * popup and comes back to the view by the model's OnUpdate event.
 */
#include "game/ui/popups/settings/settings_tab.h"

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/device/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"
#include "game/core/application/system_utility.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/core/version/version_utility.h"
#include "game/network/network_service.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/language_commands.h"
#include "game/services/native/open_link_command.h"
#include "game/services/support/bug_report_provider.h"
#include "game/social/account/facebook_connect_button.h"
#include "game/social/account/facebook_service.h"
#include "game/social/apple/apple_sign_in_button.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/popups/settings/about_game_popup.h"
#include "game/ui/popups/settings/choose_language_popup.h"
#include "game/ui/popups/settings/play_services_connect_button.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Ref<SettingsTabModel> SettingsTabModel::Create(const Ref<IUiElementModel>& settingsPopup,
                                               Ref<Tidewell::FacebookConnectButtonModel> facebookConnectButtonModel,
                                               Ref<Tidewell::AppleSignInButtonModel> appleSignInButtonModel) {
  const auto model = New<SettingsTabModel>();
  model->FacebookConnectButtonModel = std::move(facebookConnectButtonModel);
  model->AppleSignInButtonModel = std::move(appleSignInButtonModel);
  // Looks the profile model up at each call, so the id is that of the moment it is asked for, not
  // of the moment the tab was built.
  model->GetUserId = [] { return ProfileServiceUtility::GetModel<IStateModel>()->CurrentId(); };
  model->BuildVersion = VersionUtility::FullVersion();
  model->CurrentLanguage = [] { return Session::Service::Get<ILocalizationService>()->GetCurrentLanguage(); };
  // One profile flag governs two audio sources: true stores the music as on and sends volume 1 to
  // both, false stores it as off and sends 0.
  model->MuteMusic = [](bool isOn) {
    ProfileServiceUtility::GetModel<IStateModel>()->SetMusicOn(isOn);

    // The ambience follows the music, as it does at the start.
    for (const AudioSourceType type : {AudioSourceType::Music, AudioSourceType::Ambient})
      UpdateAudioVolumeCommand{type, isOn ? 1.0f : 0.0f}.Execute().Forget();
  };
  model->MuteSfx = [](bool isOn) {
    ProfileServiceUtility::GetModel<IStateModel>()->SetEffectsOn(isOn);
    UpdateAudioVolumeCommand{AudioSourceType::Effect, isOn ? 1.0f : 0.0f}.Execute().Forget();
  };
  model->PlayServicesConnectButtonModel = New<Tidewell::PlayServicesConnectButtonModel>();
  model->PlayServicesConnectButtonModel->SettingsPopup = settingsPopup;
  model->AboutGame = [] { ShowElementCommand(New<AboutGamePopupModel>(), true).Execute().Forget(); };
  model->ChooseLanguage = Bind(model, &SettingsTabModel::ShowLanguages);
  return model;
}

void SettingsTabModel::ShowLanguages() {
  const auto popup = New<ChooseLanguagePopupModel>();
  popup->CurrentLanguage = CurrentLanguage;
  // The callback runs later, when the player picks a language, so it captures a Ref to this model
  // and not a bare pointer.
  popup->ChangeLanguage = [tab = Ref(this)](Language language, Action onComplete) {
    tab->ChangeLanguage(language, std::move(onComplete)).Forget();
  };
  ShowElementCommand(popup, true).Execute().Forget();
}

Task<> SettingsTabModel::ChangeLanguage(Language language, Action onComplete) {
  // Runs however the coroutine ends, by finishing or by an exception, so the view is refreshed and
  // the caller's onComplete is called even if the switch fails. It is declared first so that it
  // runs last, after the choice has been stored. onComplete may be empty.
  const ScopeGuard done([&] {
    OnUpdate.InvokeReporting();
    if (onComplete) onComplete();
  });
  co_await SetLanguageCommand{language}.Execute();
  // Reached only when the command has not thrown, so a failed switch leaves the earlier choice
  // stored. The name is stored, not the number, so reordering the enum does not change what a
  // saved choice means.
  Preferences::SetString(Global::Preferences::LAST_SELECTED_LANGUAGE, EnumName(language));
}

class SettingsTab final : public BaseUiElement<SettingsTabModel> {
  // Names the network service's variable that holds the link of the community button.
  static constexpr char GROUP_PAGE_KEY[] = "groupPage";

  void OnShow() override {
    const auto account = Session::Service::Get<IFacebookService>();
    // With no account service the player counts as not logged in, and the info stays visible.
    if (_facebookConnectionInfo) _facebookConnectionInfo->SetActive(!account || !account->IsUserLoggedIn());
    if (_facebookConnectButton && Model()->FacebookConnectButtonModel)
      _facebookConnectButton->SetModel(Model()->FacebookConnectButtonModel);
    if (_appleSignInButton && Model()->AppleSignInButtonModel && Platform::Current() != RuntimePlatform::Android)
      _appleSignInButton->SetModel(Model()->AppleSignInButtonModel);
    // The model is set on every platform; the next line then leaves the button active on Android
    // alone.
    _playServicesConnectButton->SetModel(Model()->PlayServicesConnectButtonModel);
    _playServicesConnectButton->SetActive(Platform::Current() == RuntimePlatform::Android);
    _playerIdText->SetText(UserId());
    _buildVersionText->AddContextTag({"version", Model()->BuildVersion});
    // OnUpdate tells only of later changes, so the first text is set by hand.
    UpdateLanguage();
    EngineEvents() += Model()->OnUpdate.Subscribe(this, &SettingsTab::UpdateLanguage);

    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    BindSwitch(*_musicMuteToggle, state->MusicOn(), Model()->MuteMusic);
    BindSwitch(*_sfxMuteToggle, state->EffectsOn(), Model()->MuteSfx);
    for (const auto& button : {_copyButton, _idCopy})
      EngineEvents() += button->OnClick.Subscribe(this, &SettingsTab::CopyUserId);
    if (Model()->ChooseLanguage) EngineEvents() += _languageButton->OnClick.Subscribe(Model()->ChooseLanguage);
    if (Model()->AboutGame) EngineEvents() += _aboutGameButton->OnClick.Subscribe(Model()->AboutGame);
    EngineEvents() += _communityButton->OnClick.Subscribe(&OnCommunityButtonClick);
    EngineEvents() += _reportBugButton->OnClick.Subscribe(this, &SettingsTab::OnReportBugButtonClick);
  }

  // Brings a toggle in line with the stored state, applies that state once and only then listens
  // to the player. SetOnWithoutNotify raises no change event, so the direct call to apply does the
  // work: with music stored as off, showing the tab sends volume 0 to music and ambience. Because
  // apply is called at once, MuteMusic and MuteSfx must be set, whereas ChooseLanguage and
  // AboutGame may be empty.
  void BindSwitch(Toggle& toggle, bool isOn, const std::function<void(bool)>& apply) {
    toggle.SetOnWithoutNotify(isOn);
    apply(isOn);
    EngineEvents() += toggle.OnValueChanged.Subscribe(apply);
  }

  std::string UserId() const { return Model()->GetUserId ? Model()->GetUserId() : ""; }

  void UpdateLanguage() const {
    _languageText->SetText(Model()->CurrentLanguage ? EnumName(Model()->CurrentLanguage()) : "");
  }

  // Copies first, so the id is on the clipboard before the alert is asked for.
  Task<> CopyUserId() const {
    SystemUtility::SetClipboard(UserId());
    return ShowAlertPopupCommand{_copyUserIdHeaderTextKey, _copyUserIdMessageTextKey, _copyUserIdButtonTextKey}
        .Execute();
  }

  static void OnCommunityButtonClick() {
    // Without the variable a click does nothing.
    if (const auto page = Session::Service::Get<INetworkService>()->TryGetVariable(GROUP_PAGE_KEY))
      OpenLinkCommand{*page}.Execute().Forget();
  }

  Task<> OnReportBugButtonClick() const {
    const auto question = New<ConfirmDialogPopupModel>();
    // The report is sent from here alone, so closing the question in another way sends nothing.
    question->OnOk = [] {
      Session::Provider::Get<IBugReportProvider>()->SendBugReport(BugReportSource::Settings).Forget();
    };
    // The question is shown with a view taken from the popups config, so the config has to be
    // loaded before the show command is made.
    const auto popups = co_await Global::Config::Ui::LoadPopupsConfig();
    co_await ShowElementCommand(question, false, popups->SendBugReportPopupView()).Execute();
  }

  // Nothing in this class assigns these fields; they are listed in STORED below. OnShow tests the
  // first three for null, so a template may lack them, but uses the other controls and texts
  // unchecked, so those must be set before the tab is shown.
  Ref<FacebookConnectButton> _facebookConnectButton;
  Ref<SceneObject> _facebookConnectionInfo;
  Ref<AppleSignInButton> _appleSignInButton;
  Ref<PlayServicesConnectButton> _playServicesConnectButton;
  Ref<Toggle> _musicMuteToggle;
  Ref<Toggle> _sfxMuteToggle;
  Ref<Button> _languageButton;
  Ref<Button> _aboutGameButton;
  Ref<Button> _communityButton;
  Ref<Button> _copyButton;
  // Does the same as _copyButton.
  Ref<Button> _idCopy;
  Ref<Button> _reportBugButton;
  Ref<TextTarget> _playerIdText;
  Ref<TextTarget> _buildVersionText;
  Ref<TextTarget> _languageText;
  // Header, message and button of the alert shown after the id is copied, passed in that order.
  TextKey _copyUserIdHeaderTextKey;
  TextKey _copyUserIdMessageTextKey;
  TextKey _copyUserIdButtonTextKey;

  STORED(SettingsTab, BaseUiElement, _facebookConnectButton, _facebookConnectionInfo, _appleSignInButton,
         _playServicesConnectButton, _musicMuteToggle, _sfxMuteToggle, _languageButton, _aboutGameButton,
         _communityButton, _copyButton, _idCopy, _reportBugButton, _playerIdText, _buildVersionText, _languageText,
         _copyUserIdHeaderTextKey, _copyUserIdMessageTextKey, _copyUserIdButtonTextKey);
};

REGISTER_STORED(SettingsTab);

}  // namespace Tidewell
