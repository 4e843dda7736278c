/*
 * Decides whether a state migration is required, and runs the popup that offers a device state and
 * a cloud state. The command settles the clear cases by itself and asks the player only when the
 * other profile has a different id and both the level count and the other player's level are above
 * MIN_LEVEL. The popup has a panel filled for each of the two states and passes the first click on
 * to the matching callback.
 */
#include "game/profile/migration/state_choice/clarify_state_migration_command.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/conflicts/state_conflict_resolution.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Self is taken by value, so the command lives in the coroutine while the popup is awaited, even
// if the caller's object was a temporary. The order of the checks matters: a level count up to
// MIN_LEVEL gives false before the other player's level is compared with it. At the end, an answer
// other than UseOther means true.
Task<bool> ClarifyIsStateMigrationRequiredCommand::Execute(this ClarifyIsStateMigrationRequiredCommand self) {
  Log::Info("[ClarifyIsStateMigrationRequiredCommand] Start clarifying if state migration required.", LogTag::Network);
  if (!self._otherPlayer || self._otherPlayer->Level() == 0) co_return true;
  if (self._otherPlayer->Id() == ProfileServiceUtility::GetModel<IStateModel>()->CurrentId()) co_return false;
  const auto levels = Session::Provider::Get<IUserLevelProvider>();
  if (!levels || levels->LevelCount() <= MIN_LEVEL) co_return false;
  if (self._otherPlayer->Level() <= MIN_LEVEL) co_return true;
  const StateChoiceResponse choice = co_await ShowStateChoicePopupCommand(*self._otherPlayer).Execute();
  co_return choice != StateChoiceResponse::UseOther;
}

Task<> MigrationConfirmStateInfoPanel::Setup(StateInfo info, Ref<IUserLevelProvider> levelProvider,
                                             Ref<ITimeService> timeService) {
  // Keeps the panel alive across the co_await, as OnShow starts this task without waiting for it.
  const Ref<MigrationConfirmStateInfoPanel> self(this);
  // Without a level provider this is 0, so 40 experience points show as "40/0".
  const int needed = levelProvider ? co_await levelProvider->GetLevelUpExperienceQuantity(info.Level) : 0;
  const DateTime session = DateTime::FromUnixSeconds(info.SessionTime);
  const TimeSpan elapsed = timeService->CurrentTime() - session;
  // With a threshold of 300, a gap of 300 seconds still counts as playing right now, and 301 does
  // not.
  if (elapsed > Seconds(_playerKeyThreshold)) {
    // The time is worked out anew at each call of the lambda, which holds its own copies because
    // Setup may have ended by then. If the clock has been set back behind the session, max gives
    // zero instead of a negative duration.
    _lastPlayed->AddContextTag({"time", [timeService, session] {
                                  const TimeSpan since = timeService->CurrentTime() - session;
                                  return LocalizationUtility::Durations().ToTimeStringLocalized(
                                      std::max(since, TimeSpan::zero()));
                                }});
    _lastPlayed->SetLocalizationKey(_lastPlayedKey);
  } else {
    _lastPlayed->SetLocalizationKey(_playingRightNowKey);
  }
  _level->SetText(std::to_string(info.Level));
  _xp->SetText(Format("{0}/{1}", info.CurrentXp, needed));
  _coins->SetText(std::to_string(info.Coins));
  _gems->SetText(std::to_string(info.Gems));
}

REGISTER_STORED(MigrationConfirmStateInfoPanel);

void MigrationConfirmPopup::OnShow() {
  EngineEvents() += _useDeviceStateButton->OnClick.Subscribe(this, &MigrationConfirmPopup::UseDeviceState);
  EngineEvents() += _useCloudStateButton->OnClick.Subscribe(this, &MigrationConfirmPopup::UseCloudState);
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  const auto time = Session::Service::Get<ITimeService>();
  _deviceStateInfoPanel->Setup(Model()->DeviceStateInfo, levels, time).Forget();
  _cloudStateInfoPanel->Setup(Model()->CloudStateInfo, levels, time).Forget();
}

void MigrationConfirmPopup::UseDeviceState() {
  // Both buttons share this flag, so only the first click counts, and a second one before the
  // popup is gone cannot run the other callback.
  if (std::exchange(_isChosen, true)) return;
  if (Model()->UseDeviceState) Model()->UseDeviceState();
  Hide();
}

void MigrationConfirmPopup::UseCloudState() {
  if (std::exchange(_isChosen, true)) return;
  // The callback may be empty, in which case the click only closes the popup.
  if (Model()->UseCloudState) Model()->UseCloudState();
  Hide();
}

REGISTER_STORED(MigrationConfirmPopup);

}  // namespace Tidewell
