/*
 * Shows the dive's rewards, pays those of the final place and runs the event's closing sequence. A
 * command that opens a popup loads the config, asks the underwater module for data where it needs
 * it, fills a model and hands it to ShowElementCommand; the element classes then write that model
 * into texts, lists and images. The personal and place popups only display goods, while the
 * completed popup grants them as it is destroyed. The closing sequence goes from the room's data
 * to a banner, then to the final leaderboard, and its steps share one completion source that ends
 * the wait in Execute.
 */
#include "game/events/underwater/ui/underwater_reward_popups.h"

#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/grant_with_mark_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/narrative/nodes/base_action.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

namespace {

// Callers accept a null result: the popup commands then pass an empty AssetReference, and the
// no-score command does nothing.
Task<Ref<IUnderwaterConfig>> LoadUnderwaterConfig() { return TryLoadAssetCommand<IUnderwaterConfig>().Execute(); }

// A config with the uid "pearl" gives "consumable.pearl.desc"; a null config gives an empty key.
std::string DescriptionKeyOf(const Ref<ItemConsumableConfig>& config) {
  return config ? Format("consumable.{0}.desc", config->Uid()) : std::string();
}

}  // namespace

// A row of a reward popup: the good's picture, its name and description, and how many; a single one shows no count.
class UnderwaterPopupRewardItem final : public BaseUiElement<UnderwaterPopupRewardItemModel> {
  Task<> OnCreateElement() override {
    if (_icon) _icon->SetSprite(Model()->Image);
    // A count of 1 or less writes an empty string instead of skipping the call, so no earlier text
    // stays in the field.
    if (_textCount)
      _textCount->SetText(Model()->Count > 1 ? LocalizationUtility::ToTimesString(Model()->Count) : std::string());
    if (_textName) _textName->SetLocalizationKey(Model()->NameKey);
    if (_textDescription) _textDescription->SetLocalizationKey(Model()->DescriptionKey);
    return BaseUiElement::OnCreateElement();
  }

  Ref<TextTarget> _textName;
  Ref<TextTarget> _textDescription;
  Ref<TextTarget> _textCount;
  Ref<Image> _icon;

  STORED(UnderwaterPopupRewardItem, BaseUiElement, _textName, _textDescription, _textCount, _icon);
};

// The personal and place reward popups: a description, the goods and a close button, marked with the popup's uid.
class BaseUnderwaterRewardPopup : public BaseUiElement<BaseUnderwaterRewardPopupModel> {
protected:
  // Shared filling for both derived popups, called once their base creation has been awaited. The
  // close button is required here, while the list, the description and the mark target are
  // optional.
  void Fill(const std::vector<ConsumableInfo>& goods, const std::string& descriptionKey,
            std::vector<LocalizationTag> tags) {
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, &BaseUnderwaterRewardPopup::Hide);
    // Clearing first keeps a repeated Fill from doubling the rows.
    _itemModels.clear();
    for (const ConsumableInfo& info : goods) {
      // Goods without an item config get no row, and since the height is counted from the row
      // models they take no space either.
      if (!info.ItemConsumableConfig) continue;
      const auto row = New<UnderwaterPopupRewardItemModel>();
      row->Image = info.ItemConsumableConfig->Icon();
      row->NameKey = ConsumableUtility::CountedNameKey(info.ItemConsumableConfig->Uid(), info.Count);
      row->DescriptionKey = DescriptionKeyOf(info.ItemConsumableConfig);
      row->Count = info.Count;
      _itemModels.push_back(row);
    }
    if (_listTarget) _listTarget->SetData(_itemPrefab, _itemModels);
    // Has to follow the loop above, because the height comes from the number of row models.
    FitToGoods();
    if (_textDescription) {
      // The tags go in before the key, so the values are already there when the text is given its
      // key.
      for (auto& tag : tags) _textDescription->AddContextTag(std::move(tag));
      _textDescription->SetLocalizationKey(descriptionKey);
    }
    if (_markTarget) {
      // Two marks: one tells this popup from others of its kind, the second is common to personal
      // and place popups.
      _markTarget->AddMark(Model()->PopupUid);
      _markTarget->AddMark("BaseUnderwaterRewardPopup");
    }
  }

  // The popup grows or shrinks to the rows of its goods, with no empty foot under a single one.
  void FitToGoods() {
    // The row height is read from the prefab, so the rows need not be laid out yet. The root
    // changes by the difference between the height needed and the list's present height. With 3
    // rows of 100, spacing 10 and a list 250 high, 300 + 20 + 16 = 336 is needed and the root
    // grows by 86; a single row needs 116 and shrinks it by 134. With no rows, or a missing rect,
    // the size stays as it is.
    const auto root = Owner()->GetRect();
    if (!_listTarget || !_itemPrefab || !root || _itemModels.empty()) return;
    const auto list = _listTarget->Owner()->GetRect();
    const auto row = _itemPrefab->Owner()->GetRect();
    if (!list || !row) return;
    const auto column = _listTarget->Owner()->GetComponent<LinearLayoutGroup>();
    const float rows = static_cast<float>(_itemModels.size());
    const float needed = rows * row->Size().Y + (rows - 1) * (column ? column->Spacing() : 0.0f) + FootRoom;
    root->SetSizeDelta(root->SizeDelta() + Vector2{0, needed - list->Size().Y});
  }

  // Added once below the last row, however many rows there are.
  static constexpr float FootRoom = 16;

  Ref<TextTarget> _textDescription;
  Ref<ListTarget> _listTarget;
  Ref<UnderwaterPopupRewardItem> _itemPrefab;
  Ref<Button> _buttonClose;
  Ref<MarkTarget> _markTarget;
  // Not in the STORED list below: Fill rebuilds it from the goods.
  std::vector<Ref<UnderwaterPopupRewardItemModel>> _itemModels;

  STORED(BaseUnderwaterRewardPopup, BaseUiElement, _textDescription, _listTarget, _itemPrefab, _buttonClose,
         _markTarget);
};

// Shows the goods of one personal goal. Reward ids count from 0 and the text from 1, so id 0 reads
// as gift 1. A null goal still opens the popup, with no rows and 0 points.
class UnderwaterPersonalRewardPopup final : public BaseUnderwaterRewardPopup {
  Task<> OnCreateElement() override {
    co_await BaseUnderwaterRewardPopup::OnCreateElement();
    const auto model = Cast<UnderwaterPersonalRewardPopupModel>(Model());
    const auto& goal = model->PersonalReward;
    // The goal says how many pearls it wants: the bar behind the popup is not always in sight.
    Fill(goal ? goal->Consumables() : std::vector<ConsumableInfo>{}, "underwater.rewards.personal_text",
         {LocalizationTag("gift", std::to_string(model->RewardId + 1)),
          LocalizationTag("points", LocalizationUtility::ToGroupedString(goal ? goal->Points() : 0))});
  }

  STORED(UnderwaterPersonalRewardPopup, BaseUnderwaterRewardPopup);
};

// Shows the goods of one leaderboard place. Unlike a reward id, the place is printed unchanged.
class UnderwaterPlaceRewardPopup final : public BaseUnderwaterRewardPopup {
  Task<> OnCreateElement() override {
    co_await BaseUnderwaterRewardPopup::OnCreateElement();
    const auto model = Cast<UnderwaterPlaceRewardPopupModel>(Model());
    Fill(model->PlaceRewards, "underwater.rewards.leaderboards_text",
         {LocalizationTag("place", std::to_string(model->Place))});
  }

  STORED(UnderwaterPlaceRewardPopup, BaseUnderwaterRewardPopup);
};

// A row of the final popup: the reward's picture and its count, also a single one.
class UnderwaterCompletedPopupItem final : public BaseUiElement<UnderwaterCompletedPopupItemModel> {
  // Only an item config supplies an icon; for another kind of reward the image keeps what it
  // already had.
  Task<> OnCreateElement() override {
    const auto& reward = Model()->Reward;
    if (_image)
      if (const auto goods = As<ItemConsumableConfig>(reward.Config)) _image->SetSprite(goods->Icon());
    if (_textCount) _textCount->SetText(LocalizationUtility::ToTimesString(reward.Count));
    // Lets the popup ask later where this row stands, as the start of the reward effect. The
    // reference is weak because the popup keeps the row models, which must not keep the scene
    // object alive; once the object is gone the answer is the zero vector.
    Model()->GetAnchor = [weak = Weak<SceneObject>(Owner())] {
      const auto object = weak.Lock();
      return object ? object->Position() : Vector3{};
    };
    return BaseUiElement::OnCreateElement();
  }

  Ref<Image> _image;
  Ref<TextTarget> _textCount;

  STORED(UnderwaterCompletedPopupItem, BaseUiElement, _image, _textCount);
};

// The final place with its cup and rewards. Whichever button closes it, its going pays them, once.
class UnderwaterCompletedPopup final : public BaseUiElement<UnderwaterCompletedPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    for (const auto& button : {_buttonClose, _buttonOk})
      if (button) EngineEvents() += button->OnClick.Subscribe(this, &UnderwaterCompletedPopup::Hide);
    if (_textPlace) {
      _textPlace->AddContextTag(LocalizationTag("place", std::to_string(Model()->Place)));
      _textPlace->SetLocalizationKey("underwater.competition.final_popup.place");
    }
    _itemModels.clear();
    for (const ConsumableAmount& reward : Model()->Rewards) {
      const auto row = New<UnderwaterCompletedPopupItemModel>();
      row->Reward = reward;
      _itemModels.push_back(row);
    }
    if (_listTarget) _listTarget->SetData(_itemPrefab, _itemModels);
    // The emptiness check also protects the clamp, whose upper bound may not be below 1. With 3
    // cups, place 2 shows the second cup and place 7 the third; exactly one index matches.
    if (!_cups.empty()) {
      const int cups = static_cast<int>(_cups.size());
      const int shown = std::clamp(Model()->Place, 1, cups);
      for (int i = 0; i < cups; ++i)
        if (_cups[i]) _cups[i]->SetActive(i + 1 == shown);
    }
  }

  // Payment hangs on destruction rather than on a button, so every way of closing the popup leads
  // through it.
  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    // The flag is tested and set in one step with no await between, so a second call leaves here
    // without granting again. It covers this element only; the record's flag below covers later
    // sessions.
    if (std::exchange(_paid, true)) co_return;
    // The competition's flag is written with the goods, so that nothing a restart finds pays the place again.
    const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
    // May be null without a module or a location model; the goods are then granted and only the
    // mark is skipped.
    const auto record = module ? As<ILocationModel>(module->Model()) : nullptr;
    AddConsumablesCommand goods{.SourceActionName =
                                    Global::Analytics::ChangeResourceReasons::UNDERWATER_COMPLETED_REWARD};
    std::vector<AddConsumablesCommand> others;
    // Splits the rewards: item goods gather in one command, while every other kind gets its own,
    // since each names its config as the source object.
    for (const auto& row : _itemModels) {
      const ConsumableAmount& reward = row->Reward;
      if (!reward.Config) continue;
      if (const auto item = As<ItemConsumableConfig>(reward.Config)) {
        // A row whose element was never created has no GetAnchor, so its effect starts at the zero
        // vector.
        const Vector3 from = row->GetAnchor ? row->GetAnchor() : Vector3{};
        // Only the visual effect; the amount itself is granted through the command filled below.
        EffectUtility::CreateDefaultConsumableEffectsOverlay(
            from, EffectUtility::Attachments{New<ItemConsumableAttachment>(item, reward.Count)}, 0, 0.15f);
        goods.Consumables.push_back({item, reward.Count});
      } else {
        // Reads the action name from goods, so this must stay ahead of the move of goods into the
        // grant.
        others.push_back({.Consumables = {{reward.Config, 1}},
                          .SourceActionName = goods.SourceActionName,
                          .SourceObjectName = reward.Config->Uid()});
      }
    }
    const Task<ConsumableChanges> paid = GrantWithMarkCommand{.Grant = std::move(goods),
                                                              .Mark =
                                                                  [record](auto&) {
                                                                    // The callback holds its own reference to the
                                                                    // record, so it does not depend on this element when
                                                                    // the grant calls it.
                                                                    if (record)
                                                                      record->SetEventCompetitionRewardTaken(true);
                                                                  },
                                                              .GrantOthers = [others] { return GrantEach(others); }}
                                             .Execute();
    // Published before the grant is awaited, so listeners must not assume that it has finished.
    Message::Underwater::GiveFinalRewards::Publish(Model()->Place);
    co_await paid;
  }

  Ref<TextTarget> _textPlace;
  Ref<ListTarget> _listTarget;
  Ref<UnderwaterCompletedPopupItem> _itemPrefab;
  std::vector<Ref<SceneObject>> _cups;
  Ref<Button> _buttonClose;
  Ref<Button> _buttonOk;
  std::vector<Ref<UnderwaterCompletedPopupItemModel>> _itemModels;
  // Left out of the STORED list: it describes this one instance and starts as false.
  bool _paid = false;

  STORED(UnderwaterCompletedPopup, BaseUiElement, _textPlace, _listTarget, _itemPrefab, _cups, _buttonClose, _buttonOk);
};

// The help page: how the dive and its leaderboard work.
class UnderwaterInfoPopup final : public BaseUiElement<UnderwaterInfoPopupModel> {
  // Only the button is connected here; the page's text is not set by this code.
  Task<> OnCreateElement() override {
    if (_buttonClose) EngineEvents() += _buttonClose->OnClick.Subscribe(this, &UnderwaterInfoPopup::Hide);
    return BaseUiElement::OnCreateElement();
  }

  Ref<Button> _buttonClose;

  STORED(UnderwaterInfoPopup, BaseUiElement, _buttonClose);
};

// Every class above with a STORED list has its line here, the shared base popup included.
REGISTER_STORED(UnderwaterPopupRewardItem);
REGISTER_STORED(BaseUnderwaterRewardPopup);
REGISTER_STORED(UnderwaterPersonalRewardPopup);
REGISTER_STORED(UnderwaterPlaceRewardPopup);
REGISTER_STORED(UnderwaterCompletedPopupItem);
REGISTER_STORED(UnderwaterCompletedPopup);
REGISTER_STORED(UnderwaterInfoPopup);

// The command is taken by value, so the coroutine keeps its own copy and a temporary command may
// vanish while this is suspended. The other commands with a self parameter rely on the same.
Task<> ShowUnderwaterPersonalRewardPopupCommand::Execute(this ShowUnderwaterPersonalRewardPopupCommand self) {
  const auto config = co_await LoadUnderwaterConfig();
  // Looked up after the await, so that it is the module present once the config has loaded.
  const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
  if (!module) co_return;
  const auto [ok, goals] = module->TryGetPersonalRewards();
  if (!ok) {
    Log::Error("ShowUnderwaterPersonalRewardPopupCommand Failed to get the list of awards");
    co_return;
  }
  // Ids run from 0 to size - 1: with 4 goals, 3 is accepted while 4 and -1 are logged and refused.
  if (self._rewardId < 0 || self._rewardId >= static_cast<int>(goals.size())) {
    Log::Error("ShowUnderwaterPersonalRewardPopupCommand Requested non-existent reward id");
    co_return;
  }
  const auto model = New<UnderwaterPersonalRewardPopupModel>();
  model->PersonalReward = goals[self._rewardId];
  model->RewardId = self._rewardId;
  model->PopupUid = PopupUid(self._rewardId);
  co_await ShowElementCommand(model, true, config ? config->PersonalRewardPopupReference() : AssetReference())
      .Execute();
}

Task<> ShowUnderwaterPlaceRewardPopupCommand::Execute(this ShowUnderwaterPlaceRewardPopupCommand self) {
  const auto config = co_await LoadUnderwaterConfig();
  const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
  // Stricter than the personal popup: place rewards are shown only while the module reports the
  // event as started.
  if (!module || !module->IsStarted()) co_return;
  const auto rewards = module->LocationRewards();
  const auto goods = rewards ? rewards->GetRewardsByPlace(self._place) : std::vector<ConsumableInfo>{};
  if (goods.empty()) {
    Log::Error("ShowUnderwaterPlaceRewardPopupCommand Failed to get the list of awards");
    co_return;
  }
  const auto model = New<UnderwaterPlaceRewardPopupModel>();
  model->PlaceRewards = goods;
  model->Place = self._place;
  model->PopupUid = PopupUid(self._place);
  co_await ShowElementCommand(model, true, config ? config->PlaceRewardPopupReference() : AssetReference()).Execute();
}

Task<> ShowUnderwaterCompletedPopupCommand::Execute(this ShowUnderwaterCompletedPopupCommand self) {
  const auto config = co_await LoadUnderwaterConfig();
  const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
  if (!module || !module->IsStarted()) co_return;
  const auto rewards = module->LocationRewards();
  const auto goods = rewards ? rewards->GetRewardsByPlace(self._place) : std::vector<ConsumableInfo>{};
  if (goods.empty()) {
    // No popup will open for a place without goods, so its hide callback is called directly and
    // the caller can go on. Unlike in the place popup, this is not logged as an error.
    if (self._onHide) self._onHide();
    co_return;
  }
  const auto model = New<UnderwaterCompletedPopupModel>();
  model->Place = self._place;
  // Nothing is granted here; the popup pays these amounts when it is destroyed.
  model->Rewards = ToAmounts(goods);
  if (self._onHide) model->OnHide = self._onHide;
  co_await ShowElementCommand(model, true, config ? config->CompletedPopupReference() : AssetReference()).Execute();
}

// Needs no module, so the help page does not depend on the event's state.
Task<> ShowUnderwaterInfoPopupCommand::Execute(this ShowUnderwaterInfoPopupCommand) {
  const auto config = co_await LoadUnderwaterConfig();
  co_await ShowElementCommand(New<UnderwaterInfoPopupModel>(), false,
                              config ? config->InfoPopupReference() : AssetReference())
      .Execute();
}

Task<> ShowUnderwaterNoScoreBubblesCommand::Execute(this ShowUnderwaterNoScoreBubblesCommand) {
  const auto config = co_await LoadUnderwaterConfig();
  const auto action = config ? config->CompleteNoScoreAction() : nullptr;
  if (!action) co_return;
  // An asynchronous action is awaited, so this command ends with it; a plain one has only had its
  // Run called.
  if (const auto awaitable = As<IActionAsync>(action))
    co_await awaitable->RunAsync(nullptr);
  else
    action->Run();
}

Task<> UnderwaterGiveLeaderboardRewardsCommand::Execute() {
  // Keeps the command alive across the awaits below, even if the caller drops its reference.
  const Ref<UnderwaterGiveLeaderboardRewardsCommand> held = this;
  _completionSource.emplace();
  // The task is taken at once, because the callbacks later empty _completionSource while Execute
  // still waits on it.
  const Task<> done = _completionSource->GetTask();
  _underwaterUiConfig = co_await LoadUnderwaterConfig();
  // The end waits only briefly for the room: with the server down the player is told so, and the close fails
  // before anything is paid or marked, so that it runs again with the next start of the game.
  if (const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule())
    _locationEventTop = co_await module->GetLeaderboardTop({}, UnderwaterGetRetries::AtTheEnd());
  if (!_locationEventTop) {
    const auto notice = New<ConfirmDialogPopupModel>();
    notice->HeaderTextKey = "underwater.offline.title";
    notice->MessageTextKey = "underwater.offline.message";
    notice->CancelButtonDisable = true;
    // Not awaited, so the failure below reaches the caller without waiting for the player to
    // dismiss the notice.
    ShowElementCommand(notice, true).Execute().Forget();
    throw std::runtime_error("UnderwaterGiveLeaderboardRewardsCommand: the room could not be read");
  }

  const auto bubble = New<ClickableBubbleModel>();
  // The callback is stored in the bubble itself, so a strong reference would form a cycle and the
  // model would never be freed.
  bubble->OnClick = [weak = Weak<ClickableBubbleModel>(bubble)] {
    if (const auto model = weak.Lock()) HideElementCommand(Ref<IUiElementModel>(model)).Execute().Forget();
  };
  // Set before the bubble is shown, so that no closing can be missed; the rest of the sequence
  // starts from it.
  bubble->OnHide = Bind(this, &UnderwaterGiveLeaderboardRewardsCommand::OnCloseBubble);
  co_await ShowElementCommand(bubble, false,
                              _underwaterUiConfig ? _underwaterUiConfig->CompletedBabbleReference() : AssetReference())
      .Execute();
  // Ends when the final leaderboard closes, or throws when it did not open.
  co_await done;
}

// The banner has gone: every popup makes way for the leaderboard's last run.
void UnderwaterGiveLeaderboardRewardsCommand::OnCloseBubble() {
  // The lambda captures nothing and takes the command as a parameter: parameters are copied into
  // the coroutine's frame, while captures would die with the temporary lambda at the first
  // suspension.
  [](this auto, Ref<UnderwaterGiveLeaderboardRewardsCommand> self) -> Task<> {
    // Has to finish before the leaderboard opens, or the leaderboard could be hidden along with
    // the rest.
    co_await HideAllPopupsCommand().Execute();
    const bool shown = co_await ShowUnderwaterLeaderboardCommand(
                           true, Bind(self, &UnderwaterGiveLeaderboardRewardsCommand::OnCloseLeaderboard), nullptr,
                           self->_locationEventTop)
                           .Execute();
    // Without a leaderboard its hide callback cannot be counted on, so the wait in Execute is
    // ended here with a failure. The source may already be empty if that callback came first.
    if (!shown && self->_completionSource) {
      self->_completionSource->Fail("The final leaderboard did not open");
      self->_completionSource.reset();
    }
  }(this)
                                                                          .Forget();
}

void UnderwaterGiveLeaderboardRewardsCommand::OnCloseLeaderboard() {
  // The source is taken out of the field before it completes, so a repeated call, or code resumed
  // by the completion, finds it empty and cannot complete it twice.
  if (const auto completion = std::exchange(_completionSource, std::nullopt)) completion->Complete();
}

}  // namespace Tidewell
