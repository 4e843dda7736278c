/*
 * Builds the list of achievements, sorted by progress, and lets the player claim the reward of a
 * finished step. AchievementTab turns its model's achievements into item models, and an
 * AchievementItem draws whichever step ActiveStep picks at that moment. A claim closes the step,
 * shows and pays its rewards, redraws the row for the next step and calls back to the tab, which
 * may scroll to the row. Rows are sorted when the tab is shown and are not moved by a claim.
 */
#include "game/narrative/achievements/achievement_tab.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/narrative/achievements/achievement_messages.h"
#include "game/narrative/achievements/i_achievement.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "game/narrative/nodes/node.h"
#include "game/services/game_services/game_service_providers.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_target.h"

namespace Tidewell {

namespace {

// A step that does not count keeps the target of 1, so it is either 0 of 1 or 1 of 1.
struct StepProgress {
  uint32_t Current = 0;
  uint32_t Target = 1;
};

// A step that counts says how far it is; any other is done once it is taken. A step whose reward waits, or has been
// taken, has gone the whole way, whatever its counter, which moves on to the next step.
StepProgress ProgressOf(const Ref<IAchievementStep>& step) {
  const bool done = step->GetAchievementStepState() != AchievementStepState::Idle;
  if (const auto progress = As<IProgressable>(step)) {
    const uint32_t target = progress->TargetProgress();
    // With a target of 10 and a counter that stands at 3, a finished step gives 10 of 10 and an
    // idle one 3 of 10.
    return {done ? std::max(progress->CurrentProgress(), target) : progress->CurrentProgress(), target};
  }
  return {done ? 1u : 0u, 1u};
}

float Ratio(const Ref<IAchievementStep>& step) {
  if (!step) return 0;
  const auto [current, target] = ProgressOf(step);
  // Tested before the target, so 0 of 0 gives 0 while 5 of 0 gives 1. The result is not clamped:
  // 15 of 10 gives 1.5 and sorts ahead of a step that is exactly full.
  if (current == 0) return 0;
  return target == 0 ? 1.0f : static_cast<float>(current) / static_cast<float>(target);
}

// The first step not taken yet; once all are, the last.
Ref<IAchievementStep> ActiveStep(const Ref<IAchievement>& achievement) {
  if (!achievement) return nullptr;
  const auto steps = achievement->AchievementSteps();
  // Relies on the steps being listed in the order in which they are taken: Closed, Completed, Idle
  // gives the second. Null steps are passed over.
  for (const auto& step : steps)
    if (step && step->GetAchievementStepState() != AchievementStepState::Closed) return step;
  // The last step keeps a finished achievement drawable, so its row can still show a text and its
  // stars.
  return steps.empty() ? nullptr : steps.back();
}

}  // namespace

Ref<AchievementTabModel> AchievementTabModel::Create() {
  const auto model = New<AchievementTabModel>();
  // Without the service the model keeps its list as created, and the tab still opens.
  if (const auto service = Session::Service::TryGet<IAchievementService>())
    model->Achievements = service->Achievements();
  return model;
}

// What the tab hands to a row. The active step is a function and not a value, because a claim
// moves it on and the row asks again at each redraw. OnClaimed tells the tab that this row has
// been claimed.
struct AchievementItemModel final : BaseUiElementModel {
  Ref<IAchievement> Achievement;
  std::function<Ref<IAchievementStep>()> GetActiveAchievementStep;
  Action OnClaimed;
};

// A star for a step taken. It pops when it comes.
class AchievementStar final : public Component {
public:
  void SetActive(bool active) const { Owner()->SetActive(active); }

private:
  void OnEnable() override {
    Tweens::PunchScale(Owner(), Vector3{0.1f, 0.1f, 0.1f}, 1, 10, 1)->SetEase(Easing::OutElastic)->SetTarget(Owner());
  }
  void OnDisable() override {
    // Finds the pop through the target set in OnEnable and ends it, so that it does not go on
    // scaling a star that is switched off.
    for (const auto& tween : Tweens::Find(Owner())) tween->Kill();
  }

  STORED(AchievementStar, Component);
};

// One achievement: its active step with what it pays, how far it is, a star for each step taken, and the claim.
class AchievementItem final : public BaseUiElement<AchievementItemModel> {
  void OnShow() override {
    _compositeDisposable =
        Message::Other::Achievements::Updated::Subscribe(this, &AchievementItem::OnAchievementUpdated, 0);
    // Both subscriptions last only while the row is shown; OnHide resets them.
    _claimListener = _claimButton->OnClick.Subscribe(this, &AchievementItem::OnClaimButtonClick);
    UpdateIcon();
    UpdateContent();
  }

  void OnHide() override {
    _compositeDisposable.Reset();
    _claimListener.Reset();
  }

  void OnAchievementUpdated(const Message::Other::Achievements::Updated& message) {
    // A row hears of updates to other achievements too, and redraws only for its own.
    if (Model() && message.Achievement == Model()->Achievement) UpdateContent();
  }

  void UpdateIcon() const {
    // With no icon of its own, the achievement leaves the image as the template has it.
    if (_icon && Model()->Achievement && Model()->Achievement->Icon())
      _icon->SetOverrideSprite(Model()->Achievement->Icon());
  }

  void UpdateContent() {
    const auto step = Model()->GetActiveAchievementStep ? Model()->GetActiveAchievementStep() : nullptr;
    // With no step to show, the row is left as it was.
    if (!step) return;
    // The tag goes in before the keys are set, so that a text built at that moment already has its
    // minCount. It is a function that reads the target when asked, and it holds the step weakly so
    // that the text does not keep it alive.
    _descriptionLocalizationTarget->AddContextTag(
        {"minCount", [weak = Weak<IAchievementStep>(step)] {
           const auto held = weak.Lock();
           return held ? LocalizationUtility::ToGroupedString(ProgressOf(held).Target) : std::string();
         }});
    _headerLocalizationTarget->SetLocalizationKey(step->HeaderKey());
    _descriptionLocalizationTarget->SetLocalizationKey(step->DescriptionKey());
    const auto progress = ProgressOf(step);
    // A case that draws sets all four groups, rewards, progress, stars and claim, since the row
    // may come from any other state. Stars and claim share no state: a waiting reward hides the
    // stars.
    switch (step->GetAchievementStepState()) {
      case AchievementStepState::Closed:
        UpdateRewards(false, nullptr);
        UpdateProgress(false, 0, 0);
        UpdateStars(true);
        UpdateClaim(false);
        break;
      case AchievementStepState::Completed:
        // A step that pays only what the player can no longer use has nothing to claim: it is taken at once, and
        // shows as done, rather than a claim that pays nothing.
        if (!PaysAnythingWorthShowing(*step)) return OnClaimButtonClick();
        UpdateRewards(true, step->GetAttachmentContainer());
        UpdateProgress(false, 0, 0);
        UpdateStars(false);
        UpdateClaim(true);
        break;
      case AchievementStepState::Idle:
        UpdateRewards(true, step->GetAttachmentContainer());
        UpdateProgress(true, progress.Current, progress.Target);
        UpdateStars(true);
        UpdateClaim(false);
        break;
      // An unknown state is only logged, and the groups stay as they were.
      default:
        LogUnknownArgumentError("AchievementStepState",
                                std::to_string(static_cast<int>(step->GetAchievementStepState())));
    }
  }

  // A kind that the step does not pay is blanked, so that an earlier step's amount never stays.
  void UpdateRewards(bool active, const Ref<AttachmentContainer>& container) const {
    _rewards->SetActive(active);
    if (!active) return;
    std::string experience, gems;
    if (container)
      for (const auto& attachment : container->GetAttachmentsOf<IItemConsumableAttachment>()) {
        // Only experience and gems have a place in the row. Consumables of other kinds are not
        // shown here, but OnClaimButtonClick still pays them.
        const auto config = attachment->GetItemConsumableConfig();
        if (!config || !RewardWorthShowing(config->Uid())) continue;
        if (_expItemConsumableConfig && config->Uid() == _expItemConsumableConfig->Uid())
          experience = LocalizationUtility::ToTimesString(attachment->Count());
        else if (_gemItemConsumableConfig && config->Uid() == _gemItemConsumableConfig->Uid())
          gems = LocalizationUtility::ToTimesString(attachment->Count());
      }
    // The text's parent is switched along with the amount, so that whatever surrounds a blank text
    // goes too.
    if (_expRewardText) {
      _expRewardText->SetText(experience);
      if (const auto holder = _expRewardText->Owner()->Parent()) holder->SetActive(!experience.empty());
    }
    if (_gemRewardText) {
      _gemRewardText->SetText(gems);
      if (const auto holder = _gemRewardText->Owner()->Parent()) holder->SetActive(!gems.empty());
    }
  }

  void UpdateProgress(bool active, uint32_t current, uint32_t target) const {
    _progress->SetActive(active);
    if (!active) return;
    // The text gives the counts as they are, while the bar is clamped: 15 of 10 reads as such and
    // fills the bar just once.
    _progressText->SetText(LocalizationUtility::ToGroupedFraction(current, target));
    const float ratio =
        target == 0 ? 1.0f : std::clamp(static_cast<float>(current) / static_cast<float>(target), 0.0f, 1.0f);
    Vector2 size = _progressFillRectTransform->SizeDelta();
    // In an area 200 wide, 3 of 4 gives a ratio of 0.75 and a fill of 150. Only the width is
    // changed.
    size.X = _progressAreaRectTransform->LocalRect().Width * ratio;
    _progressFillRectTransform->SetSizeDelta(size);
  }

  void UpdateStars(bool active) const {
    _stars->SetActive(active);
    if (!active) return;
    // Stars are lit from the first by number, not matched to particular steps. With 2 steps taken
    // and 3 stars, indexes 0 and 1 are on and 2 is off; stars beyond the number of steps stay off.
    size_t taken = 0;
    for (const auto& step : Model()->Achievement->AchievementSteps())
      if (step && step->GetAchievementStepState() == AchievementStepState::Closed) ++taken;
    for (size_t i = 0; i < _achievementStars.size(); ++i)
      if (_achievementStars[i]) _achievementStars[i]->SetActive(i < taken);
  }

  void UpdateClaim(bool active) const { _claim->SetActive(active); }

  // Runs on a click, and also from UpdateContent for a finished step with nothing worth showing.
  // The order matters: close, pay, redraw, then tell the others.
  void OnClaimButtonClick() {
    // Both are held in locals because the active step moves on during this call, while the payment
    // and the message must speak of the step that was claimed.
    const auto achievement = Model()->Achievement;
    const auto step = Model()->GetActiveAchievementStep ? Model()->GetActiveAchievementStep() : nullptr;
    // Closing is the gate to the payment: if the step cannot be closed, nothing is shown or paid.
    if (!achievement || !step || !achievement->TryCloseAchievementStep(step)) return;
    const auto rewards = step->GetAttachmentContainer()
                             ? step->GetAttachmentContainer()->GetAttachmentsOf<IItemConsumableAttachment>()
                             : std::vector<Ref<IItemConsumableAttachment>>{};
    // The effects get a trimmed copy, while the payment below uses the full list, so a reward not
    // worth showing is still paid.
    auto shown = rewards;
    std::erase_if(shown, [](const Ref<IItemConsumableAttachment>& reward) {
      const auto config = reward ? reward->GetItemConsumableConfig() : nullptr;
      return config && !RewardWorthShowing(config->Uid());
    });
    EffectUtility::CreateOverlayConsumableEffects(_claimTransform->Position(), shown);
    AddConsumablesCommand{.Consumables = ToAmounts(rewards),
                          .SourceActionName = "achievement_reward",
                          .SourceObjectName = achievement->Uid()}
        .Execute()
        .Forget();
    // ActiveStep now passes over the closed step, so this draws the next one. If that one is also
    // finished and has nothing worth showing, UpdateContent claims it in turn; the calls then
    // nest, and the inner claim's callback and message come before this one's.
    UpdateContent();
    if (Model()->OnClaimed) Model()->OnClaimed();
    Message::Other::Achievements::Taken::Publish(achievement, step);
  }

  Ref<TextTarget> _headerLocalizationTarget;
  Ref<TextTarget> _descriptionLocalizationTarget;
  Ref<Image> _icon;
  Ref<SceneObject> _rewards;
  Ref<TextTarget> _expRewardText;
  Ref<ItemConsumableConfig> _expItemConsumableConfig;
  Ref<TextTarget> _gemRewardText;
  Ref<ItemConsumableConfig> _gemItemConsumableConfig;
  Ref<SceneObject> _progress;
  Ref<RectTransform> _progressAreaRectTransform;
  Ref<RectTransform> _progressFillRectTransform;
  Ref<TextTarget> _progressText;
  Ref<SceneObject> _stars;
  std::vector<Ref<AchievementStar>> _achievementStars;
  Ref<SceneObject> _claim;
  Ref<Button> _claimButton;
  Ref<SceneObject> _claimTransform;

  Subscription _compositeDisposable;
  Subscription _claimListener;

  STORED(AchievementItem, BaseUiElement, _headerLocalizationTarget, _descriptionLocalizationTarget, _icon, _rewards,
         _expRewardText, _expItemConsumableConfig, _gemRewardText, _gemItemConsumableConfig, _progress,
         _progressAreaRectTransform, _progressFillRectTransform, _progressText, _stars, _achievementStars, _claim,
         _claimButton, _claimTransform);
};

// Every achievement, furthest first, with the count of steps taken of all steps.
class AchievementTab final : public BaseUiElement<AchievementTabModel> {
  void OnShow() override {
    // An update refreshes only the count here, since the rows listen for themselves.
    _compositeDisposable =
        Message::Other::Achievements::Updated::Subscribe(this, &AchievementTab::UpdateCompletedText, 0);
    if (_openAchievementsUiButton)
      EngineEvents() +=
          _openAchievementsUiButton->OnClick.Subscribe(this, &AchievementTab::OnOpenAchievementUiButtonClick);
    UpdateAchievementItems();
    UpdateCompletedText();
  }

  void OnHide() override { _compositeDisposable.Reset(); }

  // After a claim the list brings the claimed achievement into view. The positions are those of the sorted list, and
  // are recorded afresh at each fill.
  void UpdateAchievementItems() {
    // Ratio and Waits are read once before sorting, so that the comparison works on values that
    // stay fixed. Waits marks a reward ready to be claimed.
    struct Entry {
      Ref<IAchievement> Achievement;
      float Ratio;
      bool Waits;
    };
    std::vector<Entry> entries;
    for (const auto& achievement : Model()->Achievements) {
      if (!achievement) continue;
      const auto step = ActiveStep(achievement);
      entries.push_back(
          {achievement, Ratio(step), step && step->GetAchievementStepState() == AchievementStepState::Completed});
    }
    // Furthest first; equal ones keep their order (the index breaks the tie).
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indexes are sorted and not the entries: ratios of 0.5, 1 and 0.5 give the order 1, 0, 2.
    std::ranges::sort(order, [&](size_t a, size_t b) {
      return entries[a].Ratio != entries[b].Ratio ? entries[a].Ratio > entries[b].Ratio : a < b;
    });
    _focusedAchievementIndexes.clear();
    std::vector<Ref<AchievementItemModel>> models;
    for (const size_t i : order) {
      // The row's index in the finished list, taken before the row is added. Only rows with a
      // waiting reward are recorded, so FocusOnItem acts for those alone.
      const int position = static_cast<int>(models.size());
      if (entries[i].Waits) _focusedAchievementIndexes.push_back(position);
      const auto item = New<AchievementItemModel>();
      item->Achievement = entries[i].Achievement;
      // Holds the achievement weakly; if it is gone, ActiveStep gets null and answers null.
      item->GetActiveAchievementStep = [weak = Weak<IAchievement>(entries[i].Achievement)] {
        return ActiveStep(weak.Lock());
      };
      // The position is captured by value and stays right because the rows are not sorted again
      // until the next fill, which makes new models.
      item->OnClaimed = Bind(this, [this, position] { FocusOnItem(position); });
      models.push_back(item);
    }
    if (_achievementsScrollTarget && _achievementsScrollTarget->ContentTarget())
      _achievementsScrollTarget->ContentTarget()->SetData(_achievementItemTemplate, models);
  }

  void UpdateCompletedText() const {
    if (!_completedText) return;
    // Steps are counted, not achievements: one with 2 of 3 steps taken and another with 0 of 2
    // give 2 from 5.
    int total = 0;
    int taken = 0;
    for (const auto& achievement : Model()->Achievements) {
      if (!achievement) continue;
      for (const auto& step : achievement->AchievementSteps()) {
        ++total;
        if (step && step->GetAchievementStepState() == AchievementStepState::Closed) ++taken;
      }
    }
    // The tags are the names by which the localized text takes in the two numbers.
    _completedText->AddContextTag({"completed", std::to_string(taken)});
    _completedText->AddContextTag({"from", std::to_string(total)});
  }

  void FocusOnItem(int position) {
    const auto recorded = std::ranges::find(_focusedAchievementIndexes, position);
    if (recorded == _focusedAchievementIndexes.end() || !_achievementsScrollTarget) return;
    // Erased even if the list then holds still, so a row is brought into view at most once per
    // fill. Later claims on the same row find no record and return above.
    _focusedAchievementIndexes.erase(recorded);
    // The list scrolls to an element's middle; the item's top is wanted, so that it shows whole.
    Vector2 offset;
    // If the list has no element at this position, the offset stays zero and the scroll is asked
    // for without it.
    const auto list = _achievementsScrollTarget->ContentTarget();
    if (list && position < static_cast<int>(list->Elements().size()))
      if (const auto rect = list->Elements()[static_cast<size_t>(position)]->ScreenRect()) {
        // A claim is made on a row in view: while it shows whole the list holds still, so that the rows keep their
        // places under the finger and the next claim is where it was.
        if (ShowsWhole(*rect)) return;
        // A row 120 high with a margin of 8 gives an offset of 60 + 8 = 68.
        offset.Y = rect->LocalRect().Height / 2 + _focusMargin;
      }
    _achievementsScrollTarget->FocusOnElement(position, offset);
  }

  // Compares only the upper and lower edges, in world coordinates, so a row wider than the
  // viewport can still count as whole.
  bool ShowsWhole(const RectTransform& row) const {
    const auto scroll = _achievementsScrollTarget->GetScrollRect();
    const auto viewport = scroll ? scroll->Viewport() : nullptr;
    // With no viewport to measure against, the answer is no and the caller goes on to scroll.
    if (!viewport) return false;
    const Rect seen = viewport->WorldRect();
    const Rect held = row.WorldRect();
    // Half a unit is the rounding of an edge that meets the viewport's own.
    constexpr float Hair = 0.5f;
    // In a viewport from 0 to 400, a row that begins at -0.4 still counts as whole, and one at
    // -0.6 does not.
    return held.Y >= seen.Y - Hair && held.Max().Y <= seen.Max().Y + Hair;
  }

  void OnOpenAchievementUiButtonClick() const {
    // Where no Google Play provider is registered, the button does nothing.
    if (const auto games = Session::Provider::TryGet<IGooglePlayServiceProvider>()) games->ShowAchievementUi().Forget();
  }

  Ref<TextTarget> _completedText;
  Ref<Button> _openAchievementsUiButton;
  Ref<ScrollTarget> _achievementsScrollTarget;
  Ref<AchievementItem> _achievementItemTemplate;
  float _focusMargin = 8;  // Above an item that the list brings into view.

  // Positions in the sorted list of rows whose reward was waiting at the last fill and which have
  // not been claimed since. Valid only for that fill.
  std::vector<int> _focusedAchievementIndexes;
  Subscription _compositeDisposable;

  STORED(AchievementTab, BaseUiElement, _completedText, _openAchievementsUiButton, _achievementsScrollTarget,
         _achievementItemTemplate, _focusMargin);
};

REGISTER_STORED(AchievementStar);
REGISTER_STORED(AchievementItem);
REGISTER_STORED(AchievementTab);

}  // namespace Tidewell
