/*
 * Draws the quest book and pays its rewards on a tap. The popup sends the quest's tasks and
 * rewards down two separate paths, so the task lines wait for the completion checks and the ladder
 * for the earned points. Each path builds item models and hands them to a list, and the items call
 * back through functions stored in those models. A claim travels from a ladder box to the popup,
 * which checks it again, has the goods granted and then runs any decoration commands. What a box
 * shows is read from the reward itself, so an item has to refresh after its claim returns.
 */
#include "game/events/compendium/compendium_popup.h"

#include <algorithm>
#include <limits>

#include "base/async/busy_flag.h"
#include "base/async/when.h"
#include "base/text/format.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/log/log.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/timers/timer.h"
#include "game/events/compendium/compendium_utility.h"
#include "game/events/decoration/decoration_reward_commands.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/tweens/quadratic_bezier_curve_tween.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

namespace {

// The rewards whose claim is under way. A claim waits on the grant and the decoration's popup, and the book may be
// closed and opened again meanwhile: a second tap then must not pay the same reward twice.
struct ClaimsRegistry final : EngineModule {
  // Drops the holds left by claims still under way, so that a reward is not refused as busy after
  // the engine stops.
  void Stop() override { Running.Clear(); }

  // Keyed by the reward object's address, so two different reward objects never block each other.
  BusySet<const ICompendiumReward*> Running;
};

// The set belongs to the engine module and not to a popup, because a claim can outlast the popup
// that began it.
BusySet<const ICompendiumReward*>& ClaimsRunning() { return Engine::Module<ClaimsRegistry>().Running; }

constexpr char CLAIMED_KEY[] = "compendium.popup.claimed";

}  // namespace

// Reached is a snapshot from the filling of the ladder, while Claimed is read live. Once the
// reward is marked, this turns false without a new model.
bool CompendiumRewardItemModel::ClaimAvailable() const { return Reached && Reward && !Reward->Claimed(); }
bool CompendiumRewardItemModel::Claimed() const { return Reward && Reward->Claimed(); }

// Places the earned points between the nearest threshold reached and the next one. With thresholds
// 10, 20, 30, 40 and 25 earned, previous is 20, next is 30 and two are reached, so the share is
// 0.5 and the fill (0.5 + 2) / 4 = 0.625. The thresholds may come in any order.
CompendiumProgress CompendiumProgress::Of(int earned, const std::vector<int>& thresholds) {
  // Stays at the largest int when every threshold is reached. The share then comes out close to
  // zero and the fill close to 1, even with points beyond the last threshold.
  int next = std::numeric_limits<int>::max();
  int previous = 0;
  int reached = 0;
  int max = 0;
  bool anyReached = false;
  for (const int threshold : thresholds) {
    max = std::max(max, threshold);
    if (threshold > earned) {
      next = std::min(next, threshold);
    } else {
      // The first reached threshold replaces the starting zero, and later ones only raise it.
      // Equal thresholds each add to the reached count, so each still fills its own part of the
      // bar.
      previous = anyReached ? std::max(previous, threshold) : threshold;
      anyReached = true;
      ++reached;
    }
  }
  CompendiumProgress progress{.Earned = earned, .Max = max};
  // A book without rewards has no bar to fill.
  if (thresholds.empty()) return progress;
  // The divisor can't be zero once a threshold is reached: next is above the earned points and
  // previous is not.
  const float share = static_cast<float>(earned - previous) / static_cast<float>(next - previous);
  progress.Fill = (share + static_cast<float>(reached)) * (1.0f / static_cast<float>(thresholds.size()));
  return progress;
}

// A negative result puts the first task ahead, a positive one the second, and zero leaves the two
// equal. The rules run from strongest to weakest, and a later one is asked only when those before
// it did not decide.
int CompareCompendiumTasks(const ICompendiumQuestDescription& first, bool firstDone,
                           const ICompendiumQuestDescription& second, bool secondDone) {
  if (!first.CompletedOnLastMap() && second.CompletedOnLastMap()) return -1;
  if (first.CompletedOnLastMap() && !second.CompletedOnLastMap()) return 1;
  const bool firstFindable = first.CanFindOnMap();
  const bool secondFindable = second.CanFindOnMap();
  // An open task that can't be found on the map sinks below any findable one. A done task that
  // can't be found does not sink: worth 20, it still comes before a findable task worth 10, by
  // points.
  if (firstFindable && !secondFindable && !secondDone) return -1;
  if (!firstFindable && !firstDone && secondFindable) return 1;
  if (!firstFindable && !secondFindable) {
    if (firstDone && !secondDone) return -1;
    if (!firstDone && secondDone) return 1;
  }
  // Larger points give a negative result, so 20 against 5 yields -15 and the first task leads.
  return second.CompendiumPoints() - first.CompendiumPoints();
}

// One task of the book: its icon, text, counter and points, done or open, with the lens that points at its target.
class CompendiumConditionItem final : public BaseUiElement<CompendiumConditionItemModel> {
  void OnShow() override {
    const auto task = Model() ? Model()->QuestDescription : nullptr;
    if (!task) return;
    if (_taskIcon) QuestUtility::LoadIcon(_taskIcon, task->IconConfig(), true);
    // Without a counter the whole text object is hidden, so no placeholder text stays on the line.
    if (_itemsCount) {
      if (task->ShowCounter())
        _itemsCount->SetText(task->CountText());
      else
        _itemsCount->Owner()->SetActive(false);
    }
    if (_taskDescription) _taskDescription->SetLocalizationKey(task->DescriptionLocalizationKey());
    if (_points) _points->SetText(Format("+{0}", task->CompendiumPoints()));
    // Runs on its own, so the text and buttons are ready before the completion check answers.
    ShowCompletion().Forget();
    if (_lensButton) EngineEvents() += _lensButton->OnClick.Subscribe(this, &CompendiumConditionItem::OnButtonClick);
    if (_backgroundButton)
      EngineEvents() += _backgroundButton->OnClick.Subscribe(this, &CompendiumConditionItem::OnButtonClick);
    // Only a task finished since the last opening sends its points to the bar.
    if (Model()->IsCompletedInSession && _points && Model()->PlayPointsEffect)
      Model()->PlayPointsEffect(_points->GetRect());
  }

  // Hides both completion marks and the lens before waiting, so the line claims neither state
  // until the answer is known. An open task then gets the lens, and also the lock if it can't be
  // found on the map.
  Task<> ShowCompletion() {
    const auto task = Model()->QuestDescription;
    SetActive(_completeObject, false);
    SetActive(_completeState, false);
    SetActive(_lensObject, false);
    const bool done = co_await task->Completed().WithToken(Lifetime());
    SetActive(_completeState, done);
    SetActive(_completeObject, done);
    SetActive(_lensObject, !done);
    SetActive(_lockState, !done && !task->CanFindOnMap());
  }

  void OnButtonClick() { TryIndicateItem().Forget(); }

  // Both the lens and the background lead here. The background button stays in place on a done
  // task, so completion is asked again at the tap and a done task points at nothing.
  Task<> TryIndicateItem() {
    const auto model = Model();
    if (!model || !model->QuestDescription) co_return;
    if (co_await model->QuestDescription->Completed().WithToken(Lifetime())) co_return;
    QuestUtility::OnLensButtonClick(model->QuestDescription, model->HidePopup, _lensPointerAlias,
                                    FromSeconds(_lensPointerDisplayDuration), false);
  }

  Ref<Image> _taskIcon;
  Ref<TextTarget> _itemsCount;
  Ref<TextTarget> _taskDescription;
  Ref<TextTarget> _points;
  Ref<SceneObject> _lensObject;
  Ref<SceneObject> _completeObject;
  Ref<SceneObject> _completeState;
  Ref<Button> _lensButton;
  Ref<Button> _backgroundButton;
  // In seconds.
  float _lensPointerDisplayDuration = 5;
  Ref<SceneObject> _lockState;
  std::string _lensPointerAlias = "compendium_condition_pointer";

  STORED(CompendiumConditionItem, BaseUiElement, _taskIcon, _itemsCount, _taskDescription, _points, _lensObject,
         _completeObject, _completeState, _lensButton, _backgroundButton, _lensPointerDisplayDuration, _lockState,
         _lensPointerAlias);
};

// One rung of the ladder: its threshold, a closed box, the claim button once reached, and a mark once claimed. A tap
// on the box shows what it holds.
class CompendiumRewardItem final : public BaseUiElement<CompendiumRewardItemModel> {
  void OnShow() override {
    const auto model = Model();
    if (!model || !model->Reward) return;
    if (_pointsText) _pointsText->SetText(LocalizationUtility::ToGroupedString(model->Reward->CompendiumPoints()));
    RefreshState();
    if (_claimButton) EngineEvents() += _claimButton->OnClick.Subscribe(this, &CompendiumRewardItem::OnClaimClick);
    // A claimed reward gets no tooltip, and RefreshState also removes the tooltip when a claim
    // succeeds while the item is shown.
    if (!model->Claimed()) CreateTooltipPresenter();
  }

  void OnHide() override { DisposeTooltipPresenter(); }

  // Chooses one of three looks. A reward not yet reached shows the box alone, a claimable one
  // swaps the box for the claim object, and a claimed one brings the box back in gray with its
  // mark.
  void RefreshState() {
    const auto model = Model();
    const bool available = model->ClaimAvailable();
    const bool claimed = model->Claimed();
    if (_boxObject) _boxObject->SetActive(!available);
    if (_completionMark) _completionMark->SetActive(claimed);
    if (_claimObject) _claimObject->SetActive(available);
    if (claimed) {
      if (_grayscaleEffect) _grayscaleEffect->Show();
      DisposeTooltipPresenter();
    } else if (_grayscaleEffect) {
      _grayscaleEffect->Hide();
    }
  }

  void OnClaimClick() { TryClaimReward().Forget(); }

  // Waits for the popup to finish the claim, then redraws from the reward's live state. That is
  // right for a refused claim too, as the box then simply keeps its look.
  Task<> TryClaimReward() {
    const auto model = Model();
    if (!model || !model->ClaimAvailable() || !model->ClaimReward) co_return;
    // Holds the item through the wait, during which the list may let it go.
    const Ref<CompendiumRewardItem> self(this);
    co_await model->ClaimReward(model->Reward, _claimButton ? _claimButton->GetRect() : GetRect());
    // The item may have been destroyed or given another model during the wait, and a redraw would
    // then touch the wrong reward.
    if (Alive(Owner()) && Model() == model) RefreshState();
  }

  void CreateTooltipPresenter() {
    if (!_boxObject) return;
    const auto tooltip = New<CompendiumRewardTooltipModel>();
    tooltip->TargetTransform = _boxObject->GetComponent<RectTransform>();
    tooltip->Reward = Model()->Reward;
    // Inactive children are included because RefreshState has already run and hides the box while
    // its reward can be claimed.
    tooltip->ObserverComponents = _boxObject->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip, AssetReference(), -1.f);
  }

  void DisposeTooltipPresenter() {
    // The field is emptied before the disposal, so a second call, as when OnHide follows a claim,
    // finds nothing to do.
    if (const auto presenter = std::exchange(_tooltipPresenter, nullptr)) presenter->Dispose();
  }

  Ref<LayoutTooltipPresenter> _tooltipPresenter;
  Ref<TextTarget> _pointsText;
  Ref<SceneObject> _boxObject;
  Ref<SceneObject> _completionMark;
  Ref<SceneObject> _claimObject;
  Ref<Button> _claimButton;
  Ref<GrayscaleEffect> _grayscaleEffect;

  STORED(CompendiumRewardItem, BaseUiElement, _pointsText, _boxObject, _completionMark, _claimObject, _claimButton,
         _grayscaleEffect);
};

// What a rung holds: the first thing it gives, beside the box.
class CompendiumRewardTooltip final : public BaseUiElement<CompendiumRewardTooltipModel> {
  void OnShow() override {
    const auto model = Model();
    if (!model) return;
    Place(model->TargetTransform);
    // The target is read from the model at each change, so the tooltip follows the box to its new
    // place.
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, [this] { Place(Model()->TargetTransform); }));
    const auto attachments = model->Reward ? model->Reward->Attachments() : std::vector<Ref<BaseAttachment>>{};
    // Without a first attachment the icon and count are hidden, so nothing left on the template
    // passes for a reward.
    if (attachments.empty() || !attachments.front()) {
      Log::Error("CompendiumRewardTooltip No attachments for this reward!", LogTag::Default);
      if (_itemIcon) _itemIcon->Owner()->SetActive(false);
      if (_countText) _countText->Owner()->SetActive(false);
      return;
    }
    const auto& first = attachments.front();
    if (_itemIcon) {
      _itemIcon->Owner()->SetActive(true);
      _itemIcon->SetOverrideSprite(QuestUtility::GetIcon(first));
    }
    if (!_countText) return;
    const auto consumable = As<IConsumableAttachment>(first);
    // Only a consumable has a count to show; for other goods the icon stands alone.
    _countText->Owner()->SetActive(consumable != nullptr);
    if (consumable) _countText->SetText(LocalizationUtility::ToGroupedString(consumable->Count()));
  }

  void Place(const Ref<RectTransform>& target) const {
    if (!Alive(target)) return;
    // Brings pending layout up to date first, since the alignment is computed from the rects of
    // the tooltip and its target.
    Canvas::ForceUpdateCanvases();
    const auto canvas = Canvas::Of(*Owner());
    const auto camera = canvas ? canvas->RootCanvas()->WorldCamera() : nullptr;
    // When no aligned position can be found, the tooltip stays where it is.
    if (const auto place = TooltipUtility::TryGetAlignedWorldPosition({GetRect(), target, camera, _offset}))
      Owner()->SetPosition(*place);
  }

  Ref<Image> _itemIcon;
  Ref<TextTarget> _countText;
  float _offset = 0;

  STORED(CompendiumRewardTooltip, BaseUiElement, _itemIcon, _countText, _offset);
};

// The quest book: its title and time left, the tasks with their points, the ladder of rewards and the bar of points.
class CompendiumPopup final : public BaseUiElement<CompendiumPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const auto [found, left] = Expiration();
    if (_timeBody) _timeBody->SetActive(found);
    if (_expirationTimeText) {
      _expirationTimeText->Owner()->SetActive(found);
      if (found) _expirationTicks = ShowCountdown(_expirationTimeText, _expirationTimer = Timer::Create(left));
    }
    // Not awaited, so the element's creation does not wait for the quest's points or completion
    // checks.
    UpdatePopup().Forget();
  }

  Task<> OnDestroyElement() override {
    // The countdown's subscription goes before the timer it reads is released.
    _expirationTicks = {};
    if (const auto timer = std::exchange(_expirationTimer, nullptr)) timer->Release();
    return BaseUiElement::OnDestroyElement();
  }

  // Without a model or a source for the time, the default pair reads as an event with no end, and
  // the time labels are hidden.
  std::pair<bool, TimeSpan> Expiration() const {
    const auto model = Model();
    return model && model->GetExpirationTime ? model->GetExpirationTime() : std::pair<bool, TimeSpan>{};
  }

  Task<> UpdatePopup() {
    const Ref<CompendiumPopup> self(this);
    const auto quest = Model() ? Model()->Quest : nullptr;
    if (!quest) co_return;
    if (_titleText) _titleText->SetLocalizationKey(quest->TitleLocalizationKey());
    FillConditions(quest).Forget();
    // The ladder and the bar both need the points, while the tasks, started above, do not.
    const int earned = co_await quest->EarnedPoints().WithToken(Lifetime());
    FillRewards(quest, earned);
  }

  Task<> FillConditions(Ref<ICompendiumQuest> quest) {
    const Ref<CompendiumPopup> self(this);
    std::vector<Ref<ICompendiumQuestDescription>> tasks = quest->CompendiumConditions();
    std::vector<Task<bool>> checks;
    for (const auto& task : tasks) {
      checks.push_back(task->Completed());
      // Has to be set before the sort and before the lines are shown, as both read it from the
      // task.
      task->SetCanFindOnMap(QuestUtility::IsItemCanFindOnMap(task));
    }
    // All checks are started before this single wait, and the answers come back in the order of
    // the tasks, so index i pairs a task with its own answer.
    const std::vector<bool> answers = co_await WhenAll(std::move(checks)).WithToken(Lifetime());
    std::vector<std::pair<Ref<ICompendiumQuestDescription>, bool>> lines;
    for (size_t i = 0; i < tasks.size(); ++i) lines.emplace_back(tasks[i], answers[i]);
    // The answers are carried beside the tasks, because a comparison can't wait for a completion
    // check.
    std::ranges::sort(lines, [](const auto& first, const auto& second) {
      return CompareCompendiumTasks(*first.first, first.second, *second.first, second.second) < 0;
    });

    const auto& completedInSession = Model()->CompletedConditionsInSession;
    std::vector<Ref<CompendiumConditionItemModel>> models;
    for (const auto& [task, done] : lines) {
      const auto line = New<CompendiumConditionItemModel>();
      line->QuestDescription = task;
      line->HidePopup = Bind(this, &CompendiumPopup::Hide);
      // Held weakly, so a line's model does not keep the popup alive through its own list.
      line->PlayPointsEffect = [weak = Weak<CompendiumPopup>(this)](Ref<RectTransform> source) {
        if (const auto popup = weak.Lock()) popup->PlayPointsEffect(std::move(source)).Forget();
      };
      // Matches by object and not by uid, so the session's list must hold the same task objects as
      // the quest.
      line->IsCompletedInSession = std::ranges::any_of(
          completedInSession, [&](const Ref<ICompendiumQuestDescription>& done) { return done.Get() == task.Get(); });
      models.push_back(line);
    }
    if (_conditionsList) _conditionsList->SetData(_conditionItemPrefab, models);
  }

  // Builds the ladder and the bar from one value of the points, so that the boxes and the fill
  // agree.
  void FillRewards(const Ref<ICompendiumQuest>& quest, int earned) {
    std::vector<Ref<CompendiumRewardItemModel>> models;
    std::vector<int> thresholds;
    for (const auto& reward : quest->CompendiumRewards()) {
      // A null reward is left out of the thresholds too, so it takes no share of the bar.
      if (!reward) continue;
      const auto box = New<CompendiumRewardItemModel>();
      box->Reward = reward;
      box->Reached = earned >= reward->CompendiumPoints();
      box->ClaimReward = [weak = Weak<CompendiumPopup>(this)](Ref<ICompendiumReward> claimed,
                                                              Ref<RectTransform> button) -> Task<> {
        if (const auto popup = weak.Lock()) return popup->ClaimReward(std::move(claimed), std::move(button));
        return {};
      };
      models.push_back(box);
      thresholds.push_back(reward->CompendiumPoints());
    }
    // The highest threshold comes first in the list. The thresholds gathered for the bar keep
    // their own order, which does not matter there.
    std::ranges::sort(models, [](const auto& first, const auto& second) {
      return first->Reward->CompendiumPoints() > second->Reward->CompendiumPoints();
    });
    if (_rewardsList) _rewardsList->SetData(_rewardItemPrefab, models);

    const CompendiumProgress progress = CompendiumProgress::Of(earned, thresholds);
    // The text is not capped: 45 points against a top threshold of 40 read as 45/40.
    if (_progressText) _progressText->SetText(Format("{0}/{1}", progress.Earned, progress.Max));
    if (_progressImage) _progressImage->SetFillAmount(progress.Fill);
  }

  // Pays one reward: hold it, check it again, grant it, tell what it paid, then run its
  // decorations. The early exits pay nothing, and the item that called redraws itself afterwards.
  Task<> ClaimReward(Ref<ICompendiumReward> reward, Ref<RectTransform> button) {
    const Ref<CompendiumPopup> self(this);
    const auto quest = Model()->Quest;
    if (!reward || !quest) co_return;
    // Held until this coroutine ends, which includes the decoration commands. Any early exit
    // releases it as well.
    const auto claiming = ClaimsRunning().TryHold(reward.Get());
    if (!claiming) co_return;

    // The box's Reached flag dates from the filling of the ladder, so the points are asked again
    // here. The claimed mark is read after that wait, because it may have changed meanwhile.
    if (co_await quest->EarnedPoints() < reward->CompendiumPoints()) co_return;
    if (reward->Claimed()) co_return;

    const auto attachments = reward->Attachments();
    // Taken before the grant, since the button may be gone by the time the goods fly.
    const Vector3 from = Alive(button) ? button->Owner()->Position() : Vector3{};
    // Claimed in the write of its goods, before a decoration's popup takes the book's place.
    const auto decorations = co_await CompendiumUtility::GrantRewards(quest, {reward}, from);
    TellClaimed(attachments, from);
    if (decorations.empty()) co_return;
    // The popup leaves before the first decoration command runs; the reference held above keeps
    // this object valid for the rest of the loop.
    Hide();
    for (const auto& decoration : decorations) co_await decoration->Execute();
  }

  // A line rising from the box names what it paid, as the goods fly off to counters and storages.
  void TellClaimed(const std::vector<Ref<BaseAttachment>>& attachments, Vector3 from) {
    const std::string goods = EffectUtility::InWords(CompendiumUtility::ConsumablesOf(attachments));
    // A reward with nothing to name, such as one whose text comes out empty, raises no line.
    if (goods.empty()) return;
    ShowUiFlyingTextCommand(CLAIMED_KEY, from, ValuePair("goods", goods), UiElementLayer::Popup)
        .Within(GetRect())
        .Execute()
        .Forget();
  }

  Task<> PlayPointsEffect(Ref<RectTransform> source) {
    const Ref<CompendiumPopup> self(this);
    co_await Delay(FromSeconds(_pointsEffectDelay), Token());
    // The book may have closed or the line gone during the delay, so everything the flight needs
    // is checked after it.
    if (!Alive(_effectsTransform) || !_curveTween || !Alive(source) || !_progressText) co_return;
    // The copy flies under the effects layer in the same world pose, so the line keeps its own
    // points text in place.
    const auto copy = source->Owner()->Instantiate(_effectsTransform->Owner(), KeepWorldPose::Yes);
    // Given to the tween for two of its callbacks. The check for life makes a second call
    // harmless.
    const auto destroy = [copy] {
      if (Alive(copy)) copy->Destroy();
    };
    const auto target = _progressText->Owner();
    const Weak<SceneObject> from = source->Owner();
    _curveTween->Play(
        copy,
        [from, start = source->Owner()->Position()] {
          // Follows the line if it moves during the flight and falls back to its first position
          // once it is gone. The weak reference lets the line be destroyed meanwhile.
          const auto object = from.Lock();
          return Alive(object) ? object->Position() : start;
        },
        [target] { return target->Position(); }, destroy, destroy, {},
        [from, target] { return Alive(from) && Alive(target); });
  }

  Ref<CompendiumConditionItem> _conditionItemPrefab;
  Ref<ListTarget> _conditionsList;
  Ref<CompendiumRewardItem> _rewardItemPrefab;
  Ref<ListTarget> _rewardsList;
  Ref<TextTarget> _progressText;
  Ref<Image> _progressImage;
  Ref<TextTarget> _titleText;
  Ref<TextTarget> _expirationTimeText;
  Ref<QuadraticBezierCurveTween> _curveTween;
  Ref<RectTransform> _effectsTransform;
  // In seconds.
  float _pointsEffectDelay = 0.2f;
  Ref<SceneObject> _timeBody;
  Ref<Timer> _expirationTimer;
  Subscription _expirationTicks;

  STORED(CompendiumPopup, BaseUiElement, _conditionItemPrefab, _conditionsList, _rewardItemPrefab, _rewardsList,
         _progressText, _progressImage, _titleText, _expirationTimeText, _curveTween, _effectsTransform,
         _pointsEffectDelay, _timeBody);
};

REGISTER_STORED(CompendiumConditionItem);
REGISTER_STORED(CompendiumRewardItem);
REGISTER_STORED(CompendiumRewardTooltip);
REGISTER_STORED(CompendiumPopup);

}  // namespace Tidewell
