/*
 * Fills the quest popup's cards: brief ones that show either a running quest's tasks or a finished
 * quest's rewards, and a detailed one that lists a running quest's visible tasks. Each element
 * draws itself from its model, and a card builds models for its rows and cells, hands them to a
 * list with a template, then shrinks single-row lists to fit. Claims, hiding, refreshing and
 * opening the details go back to the popup through callbacks on the models. Completion checks and
 * rewards arrive asynchronously, so a card keeps what it needs in locals across the wait and tests
 * its fields afterwards. The detailed card fills itself first, then lays out, scrolls, and listens
 * for quest updates.
 */
#include "game/narrative/quest_popup/quest_items.h"

#include <algorithm>
#include <optional>

#include "base/async/when.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_cheat_commands.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_helpers.h"

namespace Tidewell {

namespace {

// The skip button and the column kept for it both rest on this one test, so the two cannot
// disagree. A price below 1 means that the task cannot be skipped: an open task with price 0 gets
// no button, nor does a finished one with price 5.
bool ShowsSkip(const DetailedQuestDescriptionItemModel& row) {
  return !row.IsCompleted && row.QuestDescription && row.QuestDescription->SkipPrice() >= 1;
}

void ShowPortrait(const Ref<Image>& image, const Ref<IQuest>& quest) {
  if (!image || !quest) return;
  if (const auto& character = quest->GetCharacterConfig()) image->SetOverrideSprite(character->QuestPortrait());
}

// The debug objects of a card show only to testers: the quest's uid, and a button that completes the quest and then
// claims it with the popup kept open.
void SetupQuestCheat(const Ref<Button>& button, const Ref<TextTarget>& uidText, Subscriptions& events,
                     const Ref<IQuest>& quest, std::function<void()> claim) {
  const bool enabled = CheatUtility::IsCheatEnabled() && quest;
  // Both objects are set on either path, so a card without cheats hides them even if its template
  // has them active.
  if (button) button->Owner()->SetActive(enabled);
  if (uidText) uidText->Owner()->SetActive(enabled);
  if (!enabled) return;
  if (uidText) uidText->SetText(quest->Uid());
  if (!button) return;
  // The handler keeps the uid rather than the quest. The claim is handed over as what follows the
  // completing command, because it needs the quest to be completed first; it is copied at each
  // press, so that a second press still has it.
  events += button->OnClick.Subscribe(button.Get(), [uid = quest->Uid(), claim = std::move(claim)] {
    Await(CompleteQuestCheatCommand(uid).Execute(), claim);
  });
}

// One cell per attachment, in the order the rewards come; equal items are not added together. The
// list may come back empty even for a quest that has rewards, since those not worth showing are
// dropped, and callers use that emptiness to choose their wording.
std::vector<Ref<QuestRewardItemModel>> RewardModels(const std::vector<Ref<IQuestReward>>& rewards) {
  std::vector<Ref<QuestRewardItemModel>> models;
  for (const auto& reward : rewards) {
    if (!reward) continue;
    for (const auto& attachment : reward->ConsumableAttachments()) {
      const auto config = attachment ? attachment->GetItemConsumableConfig() : nullptr;
      // The filter needs a uid, so an attachment without an item config passes it. Its cell then
      // shows a count but gets neither an icon nor a tooltip.
      if (config && !RewardWorthShowing(config->Uid())) continue;
      const auto model = New<QuestRewardItemModel>();
      model->RewardAttachment = attachment;
      models.push_back(model);
    }
  }
  return models;
}

// A row of cells of one size shrinks them all alike until every one of them shows whole within the row, across and up
// and down. The row keeps the room it takes on the card, whatever the number of cells.
void FitCellsInRow(const Ref<ListTarget>& row, const Ref<SceneObject>& cell, size_t count) {
  // With no cells the row keeps its earlier scale; stopping here also keeps count - 1 below from
  // wrapping round, as the count is unsigned.
  if (!row || !cell || count == 0) return;
  const auto rect = row->Owner()->GetRect();
  const auto cellRect = cell->GetRect();
  if (!rect || !cellRect) return;
  const float oldScale = row->Owner()->LocalScale().X;
  // An earlier call may have scaled the row and enlarged its size to match. Multiplying the two
  // gives back the room on the card, so repeated calls do not shrink the row further: a size of
  // 400 at scale 0.75 is again 300.
  const Vector2 room = rect->Size() * oldScale;
  const auto layout = row->Owner()->GetComponent<HorizontalLayoutGroup>();
  const float spacing = layout ? layout->Spacing() : 0;
  const Vector2 cellSize = cellRect->Size();
  // Spacing lies only between cells. Four cells 100 wide with spacing 20 need 400 + 60 = 460; in a
  // room of 300 that gives a scale of about 0.65. If the height asks for 0.5, the smaller one
  // wins, so that both directions fit. The scale starts at 1, so cells are never enlarged.
  const float width = cellSize.X * static_cast<float>(count) + spacing * static_cast<float>(count - 1);
  float scale = 1;
  if (width > room.X) scale = room.X / width;
  if (cellSize.Y > room.Y) scale = std::min(scale, room.Y / cellSize.Y);
  row->Owner()->SetLocalScale(Vector3::One() * scale);
  // The size is divided by the scale so that the scaled row still covers the same room: 300 at
  // scale 0.75 becomes 400, and 400 * 0.75 is 300. Without this the row would shrink along with
  // its cells and they would still not fit.
  rect->SetSize(room * (1 / scale));
  Layout::RebuildImmediate(row->Owner());
}

}  // namespace

// The reward cell.

Task<> QuestRewardItem::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  UpdateRewardCount();
  UpdateRewardIcon();
  UpdateTooltip();
}

Task<> QuestRewardItem::OnDestroyElement() {
  _tooltipPresenter.Reset();
  return {};
}

void QuestRewardItem::UpdateRewardCount() const {
  if (!_rewardCount || !Model() || !Model()->RewardAttachment) return;
  const std::string count = LocalizationUtility::ToGroupedString(Model()->RewardAttachment->Count());
  // The sign is joined on after grouping, so a count of 5 reads "x5" with it and "5" without it.
  _rewardCount->SetText(_hasMultiplicationSign ? "x" + count : count);
}

void QuestRewardItem::UpdateRewardIcon() const {
  if (!_rewardIcon || !Model() || !Model()->RewardAttachment) return;
  const auto config = Model()->RewardAttachment->GetItemConsumableConfig();
  // An item without an icon leaves the image as the template has it.
  if (config && config->Icon()) _rewardIcon->SetOverrideSprite(config->Icon());
}

// The tooltip hangs on the icon, so a cell without an icon image gets none, even where its item
// has texts. The presenter is kept in a field because the cell has to let go of it when it is
// destroyed.
void QuestRewardItem::UpdateTooltip() {
  if (!_rewardIcon || !Model() || !Model()->RewardAttachment) return;
  const auto config = Model()->RewardAttachment->GetItemConsumableConfig();
  if (!config) return;
  const auto tooltip = New<ConsumableTooltipModel>();
  tooltip->TargetRectTransform = _rewardIcon->GetRect();
  tooltip->Title = config->GetNameDescriptionKey();
  tooltip->Description = config->GetEarnDescriptionKey();
  _tooltipPresenter = ShowOnTap(tooltip, *this);
}

// The brief card.

Vector3 BriefQuestItem::ClaimRewardEffectPoint() const {
  // A card without a point of its own for the effect uses its own position, so a claim has a place
  // to start from either way.
  return _claimRewardEffectPoint ? _claimRewardEffectPoint->Position() : Owner()->Position();
}

void BriefQuestItem::OnShow() {
  UpdateQuestState();
  UpdateCharacterIcon();
  SetupCheat();
}

Task<> BriefQuestItem::OnDestroyElement() {
  _cardEvents.Clear();
  return {};
}

void BriefQuestItem::UpdateQuestState() {
  // The previous tap goes before a new one is set. A card that was shown while its quest ran and
  // is shown again once it is done must claim on a tap, not open the details as well.
  _cardEvents.Clear();
  const auto model = Model();
  if (!model || !model->Quest) return;
  const bool completed = model->Quest->CurrentState() == QuestState::Completed;
  if (_completedQuest) _completedQuest->SetActive(completed);
  if (_backgroundLight) _backgroundLight->SetActive(completed);
  if (_activeQuest) _activeQuest->SetActive(!completed);
  UpdateTitle();  // A done card names its quest too.
  if (completed) {
    // Not waited for: the tap below is set without regard to when the rewards arrive.
    UpdateQuestRewards().Forget();
    const Vector3 effectPoint = ClaimRewardEffectPoint();
    // A card pays once: the tap lets go of itself before it claims.
    _cardEvents += _selectQuestButton->OnClick.Subscribe(this, [this, effectPoint] {
      _cardEvents.Clear();
      const auto model = Model();
      if (model && model->ClaimReward) model->ClaimReward(model->Quest, effectPoint, false);
    });
  } else {
    UpdateQuestDescriptionItems();
    _cardEvents += _selectQuestButton->OnClick.Subscribe(this, &BriefQuestItem::ShowQuestDetails);
  }
}

void BriefQuestItem::UpdateCharacterIcon() const { ShowPortrait(_characterIcon, Model()->Quest); }

void BriefQuestItem::UpdateTitle() const {
  if (_title) _title->SetLocalizationKey(Model()->Quest->TitleLocalizationKey());
}

void BriefQuestItem::UpdateQuestDescriptionItems() const {
  if (!_questDescriptionItems || !_questDescriptionItemTemplate) return;
  std::vector<Ref<BriefQuestDescriptionItemModel>> models;
  // Every description gets an icon here, with no visibility test, unlike the detailed card, which
  // leaves out the tasks that are not visible.
  for (const auto& task : Model()->Quest->QuestDescriptions()) {
    const auto row = New<BriefQuestDescriptionItemModel>();
    row->QuestDescription = task;
    models.push_back(row);
  }
  _questDescriptionItems->SetData(_questDescriptionItemTemplate, models);
  // The cell size is taken from the template, which stands for all the cells; the count must be
  // that of the models just given to the list.
  FitCellsInRow(_questDescriptionItems, _questDescriptionItemTemplate->Owner(), models.size());
}

Task<> BriefQuestItem::UpdateQuestRewards() {
  // The quest is held in a local so that the wait below does not depend on the card's model
  // staying the same. The wait is bound to the card's lifetime.
  const auto quest = Model()->Quest;
  const auto rewards = co_await quest->GetRewards().WithToken(Lifetime());
  if (!_questRewards || !_questRewardItemTemplate) co_return;
  const auto models = RewardModels(rewards);
  _questRewards->SetData(_questRewardItemTemplate, models);
  FitCellsInRow(_questRewards, _questRewardItemTemplate->Owner(), models.size());
  // The label changes only when both wordings are set. With just one, a switch from an empty card
  // to a paying one could leave the wrong words standing, so the label keeps its own text.
  if (_claimLabel && !_claimKey.empty() && !_nothingToClaimKey.empty())
    _claimLabel->SetLocalizationKey(models.empty() ? _nothingToClaimKey : _claimKey);
  // A player who sees no reward and no word about it waits for one that never comes.
  if (_nothingToClaim) _nothingToClaim->SetActive(models.empty());
}

void BriefQuestItem::ShowQuestDetails() const {
  const auto model = Model();
  if (model && model->ShowQuestDetails) model->ShowQuestDetails(model->Quest).Forget();
}

void BriefQuestItem::SetupCheat() {
  // Unlike the tap on a finished card, this claim passes true, which keeps the popup open. The
  // model and the effect point are read when the claim runs, not when the card is set up.
  SetupQuestCheat(_completeQuestCheatButton, _questUidText, EngineEvents(), Model()->Quest, [this] {
    const auto model = Model();
    if (model && model->ClaimReward) model->ClaimReward(model->Quest, ClaimRewardEffectPoint(), true);
  });
}

// The small task icon of a brief card, ticked when the task is done.
class BriefQuestDescriptionItem final : public BaseUiElement<BriefQuestDescriptionItemModel> {
  void OnShow() override {
    // The icon does not wait for the answer about completion; the two come independently.
    UpdateTaskAppearance().Forget();
    if (_questTaskIcon && Model() && Model()->QuestDescription)
      QuestUtility::LoadIcon(_questTaskIcon, Model()->QuestDescription->IconConfig(), true);
  }

  Task<> UpdateTaskAppearance() {
    const auto task = Model() ? Model()->QuestDescription : nullptr;
    if (!task) co_return;
    const bool completed = co_await task->Completed().WithToken(Lifetime());
    // The three objects change together or not at all: with one of them missing the icon keeps its
    // template look, rather than a tick on an open background.
    if (!_activeTaskBackground || !_completedTaskBackground || !_completeCheckMark) co_return;
    _completedTaskBackground->SetActive(completed);
    _completeCheckMark->SetActive(completed);
    _activeTaskBackground->SetActive(!completed);
  }

  Ref<Image> _questTaskIcon;
  Ref<SceneObject> _activeTaskBackground;
  Ref<SceneObject> _completedTaskBackground;
  Ref<SceneObject> _completeCheckMark;

  STORED(BriefQuestDescriptionItem, BaseUiElement, _questTaskIcon, _activeTaskBackground, _completedTaskBackground,
         _completeCheckMark);
};

// One task of the details card: its text and counter, done or open, with the lens and the skip button.
class DetailedQuestDescriptionItem final : public BaseUiElement<DetailedQuestDescriptionItemModel> {
  Task<> OnCreateElement() override {
    // Whether the task is done was settled by the card before this row was made, so nothing here
    // has to wait and the row is filled before the base's creation goes on.
    const auto task = Model()->QuestDescription;
    if (_questTaskIcon && task) QuestUtility::LoadIcon(_questTaskIcon, task->IconConfig(), true);
    UpdateTaskDescription();
    UpdateTaskCounter();
    UpdateTaskState();
    UpdateSkipButton();
    PlaceLens();
    co_await BaseUiElement::OnCreateElement();
  }

  // The lenses stand in one column beside the skip buttons; on a card where no task can be skipped they take the
  // skip buttons' place at the right, and the words take the room up to them.
  void PlaceLens() {
    if (!_searchIcon || !_skipButtonBackground || !_taskDescription) return;
    const auto lens = _searchIcon->GetRect();
    const auto words = _taskDescription->Owner()->GetRect();
    // Noted once, before the first move. Each later placing starts from these values rather than
    // from the current ones, so shifts do not add up and a row can return to the template's place.
    if (!_lensBesideSkip) _lensBesideSkip = {lens->AnchoredPosition(), words->SizeDelta()};
    // With the lens at X -160 and the skip button at -40 the shift is 120: the lens lands at -40
    // and the words grow 120 wider. With a skip column the shift is 0, which puts both back. The
    // subtraction counts on the lens and the skip button being anchored alike.
    const float shift =
        Model()->HasSkipColumn ? 0 : _skipButtonBackground->GetRect()->AnchoredPosition().X - _lensBesideSkip->Lens.X;
    lens->SetAnchoredPosition(_lensBesideSkip->Lens + Vector2{shift, 0});
    words->SetSizeDelta(_lensBesideSkip->Words + Vector2{shift, 0});
  }

  void UpdateTaskDescription() const {
    if (_taskDescription && Model()->QuestDescription)
      _taskDescription->SetLocalizationKey(Model()->QuestDescription->DescriptionLocalizationKey());
  }

  void UpdateTaskCounter() const {
    if (!_taskCounter) return;
    const auto task = Model()->QuestDescription;
    if (task && task->ShowCounter())
      _taskCounter->SetText(task->CountText());
    else
      _taskCounter->Owner()->SetActive(false);
  }

  void UpdateTaskState() {
    const bool completed = Model()->IsCompleted;
    // Off first, and on again only for an open task that allows a lens and has a button to answer
    // it, so that no lens shows that does nothing when tapped.
    if (_searchIcon) _searchIcon->SetActive(false);
    if (_completedTaskBackground) _completedTaskBackground->SetActive(completed);
    if (_completeCheckMark) _completeCheckMark->SetActive(completed);
    if (_activeTaskBackground) _activeTaskBackground->SetActive(!completed);
    const auto task = Model()->QuestDescription;
    if (!completed && task && task->LensIconEnabled() && _lensButton) {
      if (_searchIcon) _searchIcon->SetActive(true);
      EngineEvents() += _lensButton->OnClick.Subscribe(this, &DetailedQuestDescriptionItem::OnLensButtonClicked);
    }
  }

  void UpdateSkipButton() const {
    const auto task = Model()->QuestDescription;
    const bool skippable = ShowsSkip(*Model());
    if (_skipButtonBackground) _skipButtonBackground->SetActive(skippable);
    if (!skippable || !_skipButton) return;
    // The task needs no null test here: ShowsSkip is true only when there is one.
    if (_skipPrice) _skipPrice->SetText(LocalizationUtility::ToGroupedString(task->SkipPrice()));
    // Assigning replaces an earlier handler instead of adding to it, so one press skips one task.
    // The weak reference keeps the button from holding the row's model alive; if the model is
    // gone, the press does nothing.
    _skipButton->OnPressed = [model = Weak<DetailedQuestDescriptionItemModel>(Model())] {
      if (const auto row = model.Lock(); row && row->SkipCondition) row->SkipCondition();
    };
  }

  void OnLensButtonClicked() const {
    QuestUtility::OnLensButtonClick(Model()->QuestDescription, Model()->HidePopup, _lensPointerAlias,
                                    FromSeconds(_lensPointerDisplayDuration), true);
  }

  Ref<Image> _questTaskIcon;
  Ref<TextTarget> _taskDescription;
  Ref<TextTarget> _taskCounter;
  Ref<SceneObject> _activeTaskBackground;
  Ref<SceneObject> _completedTaskBackground;
  Ref<SceneObject> _searchIcon;
  Ref<SceneObject> _completeCheckMark;
  Ref<SceneObject> _skipButtonBackground;
  Ref<ConfirmButton> _skipButton;
  Ref<TextTarget> _skipPrice;
  Ref<Button> _lensButton;
  struct Placing {
    Vector2 Lens;
    Vector2 Words;
  };
  std::optional<Placing> _lensBesideSkip;  // As the template places them.
  std::string _lensPointerAlias = "LensPointer";
  // In seconds; it is converted when the lens is tapped.
  float _lensPointerDisplayDuration = 5;

  STORED(DetailedQuestDescriptionItem, BaseUiElement, _questTaskIcon, _taskDescription, _taskCounter,
         _activeTaskBackground, _completedTaskBackground, _searchIcon, _completeCheckMark, _skipButtonBackground,
         _skipButton, _skipPrice, _lensButton, _lensPointerAlias, _lensPointerDisplayDuration);
};

// The details of one running quest: who asks, what for, every visible task with its counter, and the rewards. It
// follows the quest, and hands back to the popup when the quest is done.
class DetailedQuestItem final : public BaseUiElement<DetailedQuestItemModel> {
  Task<> OnCreateElement() override {
    ShowPortrait(_characterIcon, Model()->Quest);
    if (_description) _description->SetLocalizationKey(Model()->Quest->DescriptionLocalizationKey());
    co_await UpdateQuestRewards();
    co_await UpdateQuestDescriptionItems();
    // The list must be laid out before ShowFirstOpenTask measures its rows, or their rectangles
    // would not yet reflect the tasks just filled in. That scroll belongs to creation only; later
    // updates do not call it, so they do not pull the player back to the first open task.
    if (_itemsRectTransform) Layout::RebuildImmediate(_itemsRectTransform->Owner());
    ShowFirstOpenTask();
    SetupQuestCheat(_completeQuestCheatButton, _questUidText, EngineEvents(), Model()->Quest, [this] {
      const auto model = Model();
      const Vector3 at = _claimRewardEffectPoint ? _claimRewardEffectPoint->Position() : Owner()->Position();
      if (model && model->ClaimReward) model->ClaimReward(model->Quest, at, true);
    });
    // The handler does not look at which quest was updated: each such message checks this card's
    // quest anew and refills its rows.
    _disposable = Message::Quest::Updated::Subscribe(this, [this] { UpdateQuestDescriptionItems().Forget(); }, 0);
    co_await BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    _disposable.Reset();
    return {};
  }

  // The quest that completes its location shows what the completion pays, for the player's level.
  Task<> UpdateQuestRewards() {
    const auto quest = Model()->Quest;
    const auto locations = LocationUtility::Service();
    // Without a location service the final quest falls back to its own rewards and the ordinary
    // heading.
    const bool final = quest->IsFinalQuest() && locations;
    const auto models = final ? FinishRewardModels(co_await locations->GetLocationFinishRewards().WithToken(Lifetime()))
                              : RewardModels(co_await quest->GetRewards().WithToken(Lifetime()));
    // What the location pays once it is done comes with its own popup after the quest's claim, which pays only the
    // quest's own: the heading says whose rewards these are.
    if (const auto title = _questRewardsTitle ? _questRewardsTitle->GetComponent<TextTarget>() : nullptr;
        title && !_locationRewardsTitleKey.empty()) {
      // The title's own key is read before it is first overwritten; read later, it could be the
      // location's key, and a card for an ordinary quest could not get its heading back.
      if (_rewardsTitleKey.empty()) _rewardsTitleKey = title->LocalizationKey();
      title->SetLocalizationKey(final ? _locationRewardsTitleKey : _rewardsTitleKey);
    }
    if (_questRewards && _questRewardItemTemplate) {
      _questRewards->SetData(_questRewardItemTemplate, models);
      FitCellsInRow(_questRewards, _questRewardItemTemplate->Owner(), models.size());
    }
    // A quest that pays nothing, such as waiting for a crop, shows no empty heading.
    if (_questRewardsTitle) _questRewardsTitle->SetActive(!models.empty());
  }

  static std::vector<Ref<QuestRewardItemModel>> FinishRewardModels(const std::vector<ConsumableInfo>& rewards) {
    std::vector<Ref<QuestRewardItemModel>> models;
    for (const ConsumableInfo& reward : rewards) {
      // Here a reward without an item config is dropped, where RewardModels keeps it.
      if (!reward.ItemConsumableConfig || !RewardWorthShowing(reward.ItemConsumableConfig->Uid())) continue;
      const auto model = New<QuestRewardItemModel>();
      // Wrapped as an attachment so that the same reward cell can read its count and config as it
      // does for a quest's own rewards.
      model->RewardAttachment = New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count);
      models.push_back(model);
    }
    return models;
  }

  Task<> UpdateQuestDescriptionItems() {
    const auto model = Model();
    if (!model || !model->Quest) co_return;
    // A finished quest has no place on this card: the popup is asked to rebuild itself and the
    // rows are left as they are.
    if (QuestExtensions::IsCompleted(*model->Quest)) {
      if (model->RefreshPopup) model->RefreshPopup().Forget();
      co_return;
    }
    std::vector<Ref<IQuestDescription>> tasks;
    // Runs in step with the tasks: both are filled after the same visibility test, so done[i]
    // answers for tasks[i]. Of three descriptions with the second hidden, done[1] belongs to the
    // third.
    std::vector<Task<std::optional<bool>>> checks;
    for (const auto& task : model->Quest->QuestDescriptions()) {
      if (!task || !task->IsVisible()) continue;
      tasks.push_back(task);
      checks.push_back(SafeAwait(task->Completed(), Token()));
    }
    const auto done = co_await WhenAll(std::move(checks));
    std::vector<Ref<DetailedQuestDescriptionItemModel>> rows;
    for (size_t i = 0; i < tasks.size(); ++i) {
      const auto row = New<DetailedQuestDescriptionItemModel>();
      row->QuestDescription = tasks[i];
      row->HidePopup = model->HidePopup;
      // The callback holds the task and not the row; holding the row, which itself keeps the
      // callback, would make a circle of references that never frees either.
      row->SkipCondition = [task = tasks[i]] { SkipQuestCondition(task); };
      // A check that brought no answer counts as not done, so the task stays listed as open.
      row->IsCompleted = done[i].value_or(false);
      rows.push_back(row);
    }
    // This takes a second pass, since one skippable task decides the place of the lens in every
    // row. It has to be set before SetData, because a row reads it while it is created.
    const bool skipColumn = std::ranges::any_of(rows, [](const auto& row) { return ShowsSkip(*row); });
    for (const auto& row : rows) row->HasSkipColumn = skipColumn;
    if (_questDescriptionItems && _questDescriptionItemTemplate)
      _questDescriptionItems->SetData(_questDescriptionItemTemplate, rows);
    ShowWordsInPlaceOfTasks(rows.empty());
  }

  // The tasks keep their order, done or not: where the first one still to do lies below the list's view, the list
  // opens on it, so that a quest whose first three tasks are ticked shows what is left rather than three ticks.
  void ShowFirstOpenTask() const {
    const auto scroll = _tasksPanel ? _tasksPanel->GetComponent<ScrollRect>() : nullptr;
    if (!scroll || !_questDescriptionItems) return;
    for (const auto& element : _questDescriptionItems->Elements())
      if (const auto row = As<DetailedQuestDescriptionItem>(element);
          row && row->Model() && !row->Model()->IsCompleted) {
        const Rect view = scroll->Viewport()->WorldRect();
        const Rect shown = row->GetRect()->WorldRect();
        // A row that is only partly in view counts as out of it: with a view from 0 to 300, a row
        // from 280 to 340 is scrolled to and one from 100 to 160 is not.
        if (shown.Y < view.Y || shown.Max().Y > view.Max().Y) ScrollToTarget(scroll, row->GetRect(), 0).Forget();
        // Only the first open row matters; going on would let a later one move the list past it.
        // With every task done the list stays where it is.
        return;
      }
  }

  // A quest with no task to list, such as one that asks for a first trip, would leave its task panel an empty box:
  // its words stand there instead, where the eye goes.
  void ShowWordsInPlaceOfTasks(bool noTasks) const {
    if (!_tasksPanel || !_wordsInPlaceOfTasks) return;
    // All of these are set both ways on each call, so the panel comes back if an update brings a
    // task to list. The description hides while the words stand in, as both show the same text and
    // it would appear twice.
    _tasksPanel->SetActive(!noTasks);
    _wordsInPlaceOfTasks->Owner()->SetActive(noTasks);
    if (_description) _description->Owner()->SetActive(!noTasks);
    if (noTasks) _wordsInPlaceOfTasks->SetLocalizationKey(Model()->Quest->DescriptionLocalizationKey());
  }

  static void SkipQuestCondition(const Ref<IQuestDescription>& task) {
    // The row is not ticked here; it changes when the rows are next filled.
    SkipQuestConditionCommand{task}.Execute().Forget();
  }

  Ref<TextTarget> _description;
  Ref<Image> _characterIcon;
  Ref<QuestRewardItem> _questRewardItemTemplate;
  Ref<ListTarget> _questRewards;
  Ref<SceneObject> _questRewardsTitle;
  Ref<DetailedQuestDescriptionItem> _questDescriptionItemTemplate;
  Ref<ListTarget> _questDescriptionItems;
  Ref<RectTransform> _itemsRectTransform;
  Ref<SceneObject> _claimRewardEffectPoint;
  Ref<Button> _completeQuestCheatButton;
  Ref<TextTarget> _questUidText;
  Ref<SceneObject> _tasksPanel;
  Ref<TextTarget> _wordsInPlaceOfTasks;
  std::string _locationRewardsTitleKey;
  // Taken from the title at run time, and therefore not among the stored fields below.
  std::string _rewardsTitleKey;

  Subscription _disposable;

  STORED(DetailedQuestItem, BaseUiElement, _description, _characterIcon, _questRewardItemTemplate, _questRewards,
         _questRewardsTitle, _questDescriptionItemTemplate, _questDescriptionItems, _itemsRectTransform,
         _claimRewardEffectPoint, _completeQuestCheatButton, _questUidText, _tasksPanel, _wordsInPlaceOfTasks,
         _locationRewardsTitleKey);
};

REGISTER_STORED(QuestRewardItem);
REGISTER_STORED(BriefQuestItem);
REGISTER_STORED(BriefQuestDescriptionItem);
REGISTER_STORED(DetailedQuestDescriptionItem);
REGISTER_STORED(DetailedQuestItem);

}  // namespace Tidewell
