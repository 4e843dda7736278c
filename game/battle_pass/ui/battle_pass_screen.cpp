/*
 * Drives the screen over the season's map: each show sets the token and the countdown, listens for
 * the lock message and picks what the player sees first, and each hide lets go of the timer and
 * the subscription. OpenScreen leads either to the tasks popup or to the rewards. The season and
 * its config may be missing, and the parts that need them are then skipped.
 */
#include "game/battle_pass/ui/battle_pass_screen.h"

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/graphics/image.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/battle_pass/ui/battle_pass_tasks_popup.h"
#include "game/ui/widgets/texts/timer_ui_element.h"

namespace Tidewell {

REGISTER_STORED(BattlePassScreen);

void BattlePassScreen::OnShow() {
  BaseUiElement::OnShow();
  const auto module = BattlePassLocation::ActiveModule();
  const auto season = module ? module->BattlePass() : nullptr;
  const auto config = module ? module->LocationEventConfig() : nullptr;
  if (config && config->SeasonViewOverrider() && _tokenBigIcon)
    _tokenBigIcon->SetSprite(config->SeasonViewOverrider()->TokenBigIcon());
  if (season && season->Timer() && _timer) _timer->Initialize(season->Timer());
  // Starts switched off on each show, so a lock left over from an earlier visit does not go on
  // taking the taps.
  if (_inputBlocker) _inputBlocker->Owner()->SetActive(false);
  _disposable = Message::BattlePass::LockScreen::Subscribe(
      this, [this](const Message::BattlePass::LockScreen& message) { OnLockScreen(message.Lock); }, 0);
  // Comes last, so the lock subscription is already in place for whatever the opening sets off.
  if (season) OpenScreen(season, config);
}

void BattlePassScreen::OnHide() {
  BaseUiElement::OnHide();
  if (_timer) _timer->Release();
  _disposable = {};
}

void BattlePassScreen::OnLockScreen(bool lock) {
  if (_inputBlocker) _inputBlocker->Owner()->SetActive(lock);
}

void BattlePassScreen::OpenScreen(const Ref<IBattlePass>& battlePass, const Ref<IBattlePassLocationConfig>& config) {
  // Tasks done and not yet collected, or nothing to claim on the map: the tasks come first.
  if (battlePass->HasWaitingTasks() || !battlePass->HasRewards()) {
    const auto overrider = config ? config->SeasonViewOverrider() : nullptr;
    // No ChangeScreen is published on this path, because the command does that itself once its
    // popup is shown.
    OpenBattlePassTasksPopupCommand(battlePass, overrider ? overrider->TaskPopup() : AssetReference{})
        .Execute()
        .Forget();
    return;
  }
  Message::BattlePass::ChangeScreen::Publish(battlePass, BattlePassScreenType::Rewards);
}

}  // namespace Tidewell
