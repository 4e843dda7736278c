/*
 * Tells the player about a tapped map reward in one of three contents, then hides the bubble when
 * its time is up. Creation hides all three, shows the one that fits the reward's state and starts
 * a one-shot timer whose completion calls Hide. The two richer contents build on
 * SimpleContent::Show, which sets the description and switches the content on, and add their
 * title, arrow and season sprites.
 */
#include "game/battle_pass/ui/battle_pass_reward_info_bubble.h"

#include <chrono>

#include "engine/canvas/graphics/image.h"
#include "engine/scene/set_active.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/core/timers/timer.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(BattlePassRewardInfoBubble);

namespace {

Ref<BattlePassSeasonViewOverrider> SeasonLook() {
  const auto module = BattlePassLocation::ActiveModule();
  const auto config = module ? module->LocationEventConfig() : nullptr;
  return config ? config->SeasonViewOverrider() : nullptr;
}

// A final reward points with the right arrow, the others with the left one.
void ChooseArrow(const Ref<Image>& arrow, const Ref<Image>& arrowRight, bool isFinal) {
  // Just the unwanted arrow is switched off; the wanted one is left as it stands.
  SetActive(isFinal ? arrow : arrowRight, false);
}

}  // namespace

void BattlePassRewardInfoBubble::SimpleContent::Show(const BattlePassRewardInfoBubbleModel& model) {
  if (_description) _description->SetLocalizationKey(model.DescriptionKey);
  if (_content) _content->SetActive(true);
}

void BattlePassRewardInfoBubble::SimpleContent::Hide() const {
  if (_content) _content->SetActive(false);
}

void BattlePassRewardInfoBubble::MissingScoreContent::Show(const BattlePassRewardInfoBubbleModel& model) {
  SimpleContent::Show(model);
  ChooseArrow(_arrow, _arrowRight, model.IsRewardFinal);
  if (_title) _title->SetLocalizationKey(model.TitleKey);
  // Without a MissingScore callback the text counts 0.
  if (_missingScore)
    _missingScore->SetText(LocalizationUtility::LocalizeWithTag(
        "battlepass.reward.missing_score", "count",
        LocalizationUtility::ToGroupedString(model.MissingScore ? model.MissingScore() : 0)));
  if (const auto look = SeasonLook(); look && _iconBigToken) _iconBigToken->SetSprite(look->TokenBigIcon());
}

void BattlePassRewardInfoBubble::MissingPremiumContent::Show(const BattlePassRewardInfoBubbleModel& model) {
  SimpleContent::Show(model);
  ChooseArrow(_arrow, _arrowRight, model.IsRewardFinal);
  if (_title) _title->SetLocalizationKey(model.TitleKey);
  if (const auto look = SeasonLook(); look && _seasonIcon) _seasonIcon->SetOverrideSprite(look->Icon());
}

Task<> BattlePassRewardInfoBubble::OnCreateElement() {
  const auto& model = *Model();
  const bool isPremium = model.IsRewardPremium;
  // An unset callback counts as no, both here and for the premium state.
  const bool isUnlocked = model.IsRewardUnlocked && model.IsRewardUnlocked();
  const bool hasPremium = model.IsPremiumUnlocked && model.IsPremiumUnlocked();
  _simpleContent.Hide();
  _missingScoreContent.Hide();
  _missingPremiumContent.Hide();
  // Premium is tested first, so a premium reward without the pass shows the premium content even
  // if its score is reached. For a free reward, or with the pass, the unlocked state chooses
  // between the description and the missing score.
  if (isPremium && !hasPremium)
    _missingPremiumContent.Show(model);
  else if (isUnlocked)
    _simpleContent.Show(model);
  else
    _missingScoreContent.Show(model);

  // Created stopped, so that the handler is attached before the timer can complete.
  _timer = Timer::Create(FromSeconds(_lifetime), Repeat::No, AutoStart::No);
  EngineEvents() += _timer->CompletedEvent.Subscribe(this, [this] { Hide(); });
  _timer->Start();
  co_await UiElementCore::OnCreateElement();
}

Task<> BattlePassRewardInfoBubble::OnDestroyElement() {
  // The exchange empties the field before the release, so the timer cannot be released twice
  // through it.
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
  return {};
}

}  // namespace Tidewell
