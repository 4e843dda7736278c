/*
 * Runs the consent step of the launch. The process waits for the advertising SDK to start, asks it
 * whether a consent window is needed, and shows one if so. It then stores a flag in the
 * preferences and, if it had to ask, passes the consent to the SDK and publishes a loading step.
 * The window's texts come from a pack that a config names, since the localization service is not
 * there yet.
 */
#include "base/async/task_source.h"
#include "base/diagnostics/console.h"
#include "engine/device/platform.h"
#include "engine/storage/preferences.h"
#include "game/analytics/advertising/max_sdk_helper.h"
#include "game/core/configs/base_config.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/messages/session_messages.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/localization_service.h"
#include "game/services/localization/packs/localization_simple_pack_config.h"
#include "game/services/localization/packs/pack_texts.h"
#include "game/services/native/open_link_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/first_launch/gdpr_popup.h"

namespace Tidewell {

class IPrivacyPolicyConfig : public virtual Object {
public:
  virtual Task<Ref<ILocalizationPackConfig>> LoadLocalizationPackConfig() const = 0;
};

// Names the pack that has the consent texts.
class PrivacyPolicyConfig final : public BaseConfig, public IPrivacyPolicyConfig {
  Task<Ref<ILocalizationPackConfig>> LoadLocalizationPackConfig() const override {
    return Load<ILocalizationPackConfig>(_localizationPack);
  }

public:
  std::vector<std::string> Validate() const {
    // An unset reference gives one message; an empty list means that nothing is wrong.
    if (_localizationPack.IsSet()) return {};
    return {"_localizationPack: the consent needs the pack of its texts"};
  }

private:
  AssetReference _localizationPack;

  STORED(PrivacyPolicyConfig, BaseConfig, _localizationPack);
};

// Starts the advertising SDK and, when that needs the player's consent, holds the launch until it has been given.
class TryShowGdprProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    Log::Info("ShowGdprAdSdkFlow");
    // Turns the SDK's callback into something to await: the callback completes its copy of the
    // source, and the process goes on from there.
    const TaskSource<> started;
    MaxSdkHelper::InitializeSdk([started] { started.Complete(); });
    co_await started.GetTask();

    // Read once, after the SDK has started, so that the later steps all follow the same answer.
    const bool mustAsk = MaxSdkHelper::IsCustomGdprNeeded();
    if (mustAsk)
      co_await ShowGdprPopup();
    else
      Console::Info("GDPR window: accept");
    // Written on both paths, so a 1 means that this step was passed, not that the player pressed
    // OK.
    Preferences::SetInt(_prefsKey, 1);
    // Reached only after ShowGdprPopup has returned, and so after OK. When no window was needed,
    // the SDK is told nothing about consent.
    if (mustAsk) MaxSdkHelper::SetUserConsent(true);
    Preferences::Save();
    if (mustAsk) Message::Other::GameLoadingStep::Publish(TypeName(), "", true);
  }

  Task<> ShowGdprPopup() {
    // Taken before the load, so that a session which ends meanwhile is noticed below and no popup
    // is shown for it.
    const CancellationToken token = Session::Token();
    // In the language the game will start in, whatever an earlier run chose.
    const PackTexts texts((co_await SafeAwait(LoadPack())).value_or(nullptr),
                          LocalizationService::GetDefaultUserLocale());
    // A failed load leaves the texts with a null pack instead of ending the launch, but a
    // cancelled session does stop here.
    token.ThrowIfCancelled();

    const TaskSource<> accepted;
    const auto model = New<GdprPopupModel>();
    model->OkText = texts.Get(_okTextKey);
    model->ShowPrivacyPolicyText = texts.Get(_showPrivacyPolicyTextKey);
    model->ShowTermsOfServiceText = texts.Get(_showTermsOfServiceTextKey);
    model->HeaderText = texts.Get(_titleTextKey);
    model->MessageText = texts.Get(_messageTextKeyAndroid);
    // The localisation service comes later: a link that opens nothing says so in the consent's own texts.
    const auto open = [texts](std::string url) {
      // The command gets its own copy of the texts, as it is not awaited and may still run after
      // this method has ended. The consent popup stays open meanwhile.
      OpenLinkCommand{.Url = std::move(url), .Texts = [texts](const std::string& key) { return texts.Get(key); }}
          .Execute()
          .Forget();
    };
    model->ShowPrivacyPolicy = [open] { open(Global::Links::PrivacyPolicyUrl); };
    model->ShowTermsOfService = [open] { open(Global::Links::TermsOfService); };
    // Only this completes the wait at the end of the method; opening either link does not.
    model->Ok = [accepted] { accepted.Complete(); };
    co_await ShowElementCommand(model, true).Execute();
    // Without this wait the process would store the flag and report consent as soon as the popup
    // had been shown.
    co_await accepted.GetTask();
  }

  static Task<Ref<ILocalizationPackConfig>> LoadPack() {
    const auto config = co_await TryLoadAssetCommand<IPrivacyPolicyConfig>().Execute();
    // The throw ends up in the SafeAwait of ShowGdprPopup, so a missing config is treated like a
    // pack that failed to load.
    if (!config) throw NotFoundError("There is no privacy policy config.");
    co_return co_await config->LoadLocalizationPackConfig();
  }

  std::string _prefsKey = "gdpr_accepted";
  std::string _titleTextKey = "accept.terms.title";
  std::string _okTextKey = "accept.terms.ok";
  std::string _showTermsOfServiceTextKey = "accept.terms.read";
  std::string _showPrivacyPolicyTextKey = "privacy_policy_label";
  std::string _messageTextKeyAndroid = "accept.terms.message.an.tide";
  // Carried with the list for the other platforms' builds; this one shows the Android message.
  std::string _messageTextKeyIos = "accept.terms.message.io.tide";
  std::string _messageTextKey = "accept.terms.message.an";

  STORED(TryShowGdprProcess, BaseProcess, _prefsKey, _titleTextKey, _okTextKey, _showTermsOfServiceTextKey,
         _showPrivacyPolicyTextKey, _messageTextKeyAndroid, _messageTextKeyIos, _messageTextKey);
};

REGISTER_CHECKED_STORED(PrivacyPolicyConfig);
REGISTER_STORED(TryShowGdprProcess);

}  // namespace Tidewell
