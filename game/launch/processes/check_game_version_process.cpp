/*
 * Compares the running build with the version in the player's profile and with four bounds from
 * the network service, and shows an alert when the build is too old. The profile is checked first,
 * then the hard bounds, then the soft ones, and the first match decides. A build that is below
 * both a hard and a soft bound therefore gets the hard alert alone.
 */
#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/core/version/version_utility.h"
#include "game/network/network_service.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/native/update_alert_commands.h"

namespace Tidewell {

// Asks for an update when this build is older than the one that saved the profile, or than the server's bounds.
class CheckGameVersionProcess final : public BaseProcess {
  static constexpr char SOFT_UPDATE_MIN_VERSION[] = "softUpdateMinVersion";
  static constexpr char SOFT_UPDATE_MAX_VERSION[] = "softUpdateMaxVersion";
  static constexpr char HARD_UPDATE_MIN_VERSION[] = "hardUpdateMinVersion";
  static constexpr char HARD_UPDATE_MAX_VERSION[] = "hardUpdateMaxVersion";

  // This is a plain function and not a coroutine: the checks run at once, and the task of the
  // chosen alert is handed to the caller to wait on.
  Task<> OnExecute(Ref<ProcessContext>) override {
    Log::Info("CheckGameVersionProcess execute");
    const auto saved =
        VersionUtility::ParseFromString(ProfileServiceUtility::GetModel<IStateModel>()->CurrentVersion());
    if (IsBelow(saved)) {
      Console::Info(
          Format("Need hard update: {0}<{1}", VersionUtility::GetSemanticVersion().ToString(), saved.ToString()));
      return HardUpdate();
    }
    // Being below either bound is enough, so the higher of the two decides. With bounds of 1.2.0
    // and 1.6.0, build 1.4.0 passes the first test, fails the second and gets the hard alert.
    if (IsBelow(Minimum(HARD_UPDATE_MIN_VERSION, Global::Preferences::HARD_MIN_VERSION)) ||
        IsBelow(Bound(HARD_UPDATE_MAX_VERSION)))
      return HardUpdate();
    if (IsBelow(Minimum(SOFT_UPDATE_MIN_VERSION, Global::Preferences::SOFT_MIN_VERSION)) ||
        IsBelow(Bound(SOFT_UPDATE_MAX_VERSION)))
      return SoftUpdate();
    return {};
  }

  // An invalid bound matches no build. The comparison is strict, so a build equal to the bound
  // passes.
  static bool IsBelow(const SemanticVersion& bound) {
    return bound.IsValid() && VersionUtility::GetSemanticVersion() < bound;
  }

  // A mistake on the server must not keep every player out.
  static SemanticVersion Bound(const std::string& variable) try {
    return VersionUtility::ParseFromString(
        Session::Service::Get<INetworkService>()->TryGetVariable(variable).value_or(""));
  } catch (const FormatError& error) {
    Log::Error(Format("The version in {} is ignored: {}", variable, error.what()));
    // Zero stands in for the unreadable version, so this bound asks for nothing while the other
    // checks still run.
    return SemanticVersion::Zero();
  }

  static SemanticVersion Minimum(const std::string& variable, const std::string& testersKey) {
    // A version in the device's preferences replaces the server's minimum altogether, even when it
    // is the lower one. The maximum bounds have no such override.
    return Preferences::HasKey(testersKey) ? VersionUtility::ParseFromString(Preferences::GetString(testersKey))
                                           : Bound(variable);
  }

  Task<> HardUpdate() const {
    return ShowHardUpdateAlertCommand{_titleLocalizationKey, _messageLocalizationKey, _buttonUpdateLocalizationKey}
        .Execute();
  }

  Task<> SoftUpdate() const {
    // Shares its title and text with the hard alert, and differs by the button for later.
    return ShowSoftUpdateAlertCommand{_titleLocalizationKey, _messageLocalizationKey, _buttonLaterLocalizationKey,
                                      _buttonUpdateLocalizationKey}
        .Execute();
  }

  std::string _buttonUpdateLocalizationKey = "predefined.native.alert.update.button";
  std::string _buttonLaterLocalizationKey = "predefined.native.alert.later.button";
  std::string _titleLocalizationKey = "predefined.native.alert.update.title";
  std::string _messageLocalizationKey = "predefined.native.alert.update.text";

  STORED(CheckGameVersionProcess, BaseProcess, _buttonUpdateLocalizationKey, _buttonLaterLocalizationKey,
         _titleLocalizationKey, _messageLocalizationKey);
};

REGISTER_STORED(CheckGameVersionProcess);

}  // namespace Tidewell
