/*
 * Shows one card per buoy of the current race and lets the player swap rewards for others and then
 * collect them. The command opens the popup with a model holding the provider; the popup builds
 * the card models from the season's checkpoints, and each card draws itself from its own model. A
 * click flips the selection in the card's model and then calls back into the popup, which works
 * out again which buttons show. A change sends the selected ids to the provider and points those
 * cards at the new checkpoints. Taking reads the rewards first, starts the provider's taking,
 * grants them once they are recorded, and hides the popup when the taking has finished.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/profile/service/i_profile_service.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/simple_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

// Starts the flying text and does not wait for it. The position is read once, at the call.
void ShowNotice(const char* key, const Ref<SceneObject>& at) {
  ShowUiFlyingTextCommand(key, at->Position(), std::nullopt, UiElementLayer::PopupText).Execute().Forget();
}

}  // namespace

class RegattaChestPopupModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  // When set, this race window is hidden together with the chest once the rewards have been taken.
  Ref<RegattaPopupModel> ShipModel;  // None when opened from a buoy.
};

// One card of the chest: the reward of a buoy the boat has passed, or the score still needed for it.
class RegattaChestItemModel final : public BaseUiElementModel {
public:
  // The card's own reference to an entry of the season's list; after a change it has to be pointed
  // at the list again.
  Ref<RegattaCheckpoint> Checkpoint;
  bool Selected = false;
  // Set for a buoy already passed. It wins over Locked: an open card shows its reward and can be
  // selected, whatever the league.
  bool IsOpen = false;
  // Position in the checkpoint list, counted from 0, and the id sent when the card is changed.
  // Players see it plus one.
  int32_t Id = 0;
  std::function<void(Ref<RegattaChestItemModel>)> ItemClickEvent;
  Ref<Sprite> LeagueIcon;
  // The league that unlocks the buoy; filled in just for a locked card, as is LeagueIcon.
  int32_t League = 0;
  bool Locked = false;
};

// Shows nothing when a condition below fails. The race info is among them because the popup reads
// its checkpoints without a check of its own while building the cards.
Task<> ShowRegattaChestPopupCommand::Execute(this ShowRegattaChestPopupCommand self) {
  const auto provider = TownRegatta();
  // The cards are the own boat's: a race view left standing after the player has left the clan still shows its buoys
  // and chest, with no boat of the player's behind them.
  if (!provider || !provider->GetSelfRegattaBoat() || !provider->GetCurrentRegattaInfo()) co_return;
  const auto model = New<RegattaChestPopupModel>();
  model->RegattaProvider = provider;
  model->ShipModel = self._shipModel;
  co_await ShowElementCommand(model, true, provider->AssetsConfig()->RegattaChestPopup()).Execute();
}

class RegattaChestItem final : public BaseUiElement<RegattaChestItemModel> {
  // The model may redraw the card many times while it is shown, but the tooltip is built once per
  // showing, from the state at that moment.
  void OnShow() override {
    EngineEvents() += _button->OnClick.Subscribe(this, &RegattaChestItem::OnClick);
    _modelUpdates = Model()->ModelUpdatedEvent.Subscribe(this, &RegattaChestItem::Draw);
    Draw();
    BuildTooltip();
  }

  void OnHide() override {
    _modelUpdates = {};
    // The member is emptied before the presenter is disposed of, so a second hide finds nothing
    // left to dispose of.
    if (_presenter) std::exchange(_presenter, nullptr)->Dispose();
  }

  void OnClick() {
    const auto model = Model();
    if (!model->IsOpen) return;
    // The flip comes before the event: the popup counts the selected cards in its handler, and
    // this one must already be in or out of that count.
    model->Selected = !model->Selected;
    Draw();
    if (model->ItemClickEvent) model->ItemClickEvent(model);
  }

  void Draw() {
    const auto& model = *Model();
    SetActive(_stateOpen, model.IsOpen);
    SetActive(_stateClose, !model.IsOpen);
    if (model.IsOpen) {
      // An open card returns early, so the score and lock parts below are set for closed cards
      // alone.
      SetActive(_selected, model.Selected);
      SetActive(_idle, !model.Selected);
      const auto& reward = model.Checkpoint->Reward();
      if (reward.ItemConsumableConfig) _consumableIcon->SetSprite(reward.ItemConsumableConfig->Icon());
      _consumableCount->SetText(LocalizationUtility::ToTimesString(reward.Count));
      return;
    }
    _scoreCount->SetText(Format("{0}", model.Checkpoint->Score()));
    SetActive(_locked, model.Locked);
    SetActive(_unLocked, !model.Locked);
    if (model.Locked && _league) _league->SetSprite(model.LeagueIcon);
  }

  // An open card has no tooltip, as a press there selects it. A locked card names the league it
  // needs; another closed card names the score still to be gained.
  void BuildTooltip() {
    const auto& model = *Model();
    if (model.IsOpen) return;
    // The card's own press is what the tooltip listens to.
    const auto observers = Owner()->GetComponents<IObserverComponent>();
    if (model.Locked) {
      const auto tooltip = New<InfoTooltipModel>();
      tooltip->TargetRectTransform = GetRect();
      tooltip->ObserverComponents = observers;
      // Copied out so that the key function holds a plain number and does not lean on the local
      // model reference, which ends with this method.
      const int32_t league = model.League;
      tooltip->DescriptionKey = [league] {
        return Global::Localization::Masks::GetKey("popup.regatta_season_shop.need_league{0}", league);
      };
      _presenter = New<LayoutTooltipPresenter>(tooltip);
      return;
    }
    const auto tooltip = New<SimpleTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    tooltip->ObserverComponents = observers;
    tooltip->Title = LocalizationUtility::LocalizeWithTag("popup.regatta.gain_score", "value",
                                                          Format("{0}", model.Checkpoint->Score()));
    // With Id 4 the text speaks of buoy 5.
    tooltip->Description =
        LocalizationUtility::LocalizeWithTag("popup.regatta.to_reach_label", "value", Format("{0}", model.Id + 1));
    _presenter = New<LayoutTooltipPresenter>(tooltip, _closeTooltip);
  }

  Ref<SceneObject> _selected;
  Ref<SceneObject> _idle;
  Ref<Button> _button;
  Ref<Image> _consumableIcon;
  Ref<TextTarget> _consumableCount;
  Ref<TextTarget> _scoreCount;
  Ref<SceneObject> _stateOpen;
  Ref<SceneObject> _stateClose;
  AssetReference _closeTooltip;
  Ref<Image> _league;
  Ref<SceneObject> _locked;
  Ref<SceneObject> _unLocked;
  Ref<LayoutTooltipPresenter> _presenter;
  Subscription _modelUpdates;

  STORED(RegattaChestItem, BaseUiElement, _selected, _idle, _button, _consumableIcon, _consumableCount, _scoreCount,
         _stateOpen, _stateClose, _closeTooltip, _league, _locked, _unLocked);
};

// The buoys' reward cards: a look while the race runs; once it is over, cards to change (twice for free, then for
// diamonds) and to take all at once.
class RegattaChestPopup final : public BaseUiElement<RegattaChestPopupModel> {
  // Buttons are wired once, at creation. Both change buttons lead to Change, which either makes
  // the change or says why it cannot.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, [this] { Hide(); });
    if (_ButtonBg) EngineEvents() += _ButtonBg->OnClick.Subscribe(this, [this] { Hide(); });
    EngineEvents() += _buttonChange->OnClick.Subscribe(this, &RegattaChestPopup::Change);
    EngineEvents() += _buttonChangeClose->OnClick.Subscribe(this, &RegattaChestPopup::Change);
    EngineEvents() += _buttonTake->OnClick.Subscribe(this, &RegattaChestPopup::Take);
    if (_helpButton)
      EngineEvents() += _helpButton->OnClick.Subscribe(this, [] { ShowRegattaInfoCommand{3}.Execute().Forget(); });
    _buttonChangePay->OnPressed = Bind(this, [this] { BuyChange().Forget(); });
    BuildCards();
  }

  const Ref<IRegattaProvider>& Provider() const { return Model()->RegattaProvider; }

  // Replaces the whole card list, so earlier selections are lost. With no regatta at hand the
  // league counts as 1, the lowest used here.
  void BuildCards() {
    const auto& provider = Provider();
    const int32_t passed = provider->GetPassedPoints();
    _currentRegattaInfo = provider->GetCurrentRegattaInfo();
    const auto regatta = provider->GetRegatta();
    const int32_t league = regatta ? regatta->League() : 1;
    const auto& leagues = provider->Config()->RegattaLeagueConfigs();
    _listModels.clear();
    const auto& checkpoints = _currentRegattaInfo->CheckPoints();
    for (size_t i = 0; i < checkpoints.size(); ++i) {
      const auto card = New<RegattaChestItemModel>();
      // Finds the first league whose buoy count equals this card's number, the one that opens it.
      // If league 2 has 5 buoys, the card with i = 4 is locked for a clan in league 1 and shows
      // icon 1. A number that matches no league's count leaves the card unlocked.
      const auto unlocking = std::ranges::find_if(leagues, [i](const RegattaLeagueConfig& config) {
        return config.Checkpoints() == static_cast<int32_t>(i + 1);
      });
      if (unlocking != leagues.end() && league < unlocking->Uid()) {
        card->Locked = true;
        card->League = unlocking->Uid();
        const auto icon = static_cast<size_t>(unlocking->Uid() - 1);
        if (icon < _leagueIcons.size()) card->LeagueIcon = _leagueIcons[icon];
      }
      // With 3 buoys passed, cards 0, 1 and 2 are open and card 3 is closed.
      card->IsOpen = static_cast<int32_t>(i) < passed;
      card->Id = static_cast<int32_t>(i);
      card->Checkpoint = checkpoints[i];
      card->ItemClickEvent = Bind(this, &RegattaChestPopup::OnCardClicked);
      _listModels.push_back(card);
    }
    _listTarget->SetData(_itemTemplate, _listModels);
    UpdateState();
  }

  int SelectedCount() const {
    return static_cast<int>(std::ranges::count_if(_listModels, [](const auto& card) { return card->Selected; }));
  }

  // Refreshes _isActive and _leftChange, which the other methods then read as they stood at the
  // last refresh, and sets the buttons from them.
  void UpdateState() {
    SetActive(_buttonChangeClose, false);
    // An expired season counts as over here even while the provider's state still says Active.
    _isActive = Provider()->RegattaState() == RegattaStateType::Active && _currentRegattaInfo &&
                !_currentRegattaInfo->IsExpired();
    _leftChange = Provider()->GetShufflesLeft();
    for (const auto& object : _activeStateObjects) SetActive(object, _isActive);
    for (const auto& object : _unActiveStateObjects) SetActive(object, !_isActive);
    _textChangeLeft->SetText(Format("{0}", _leftChange));
    // The free button needs both a finished race and a change left; otherwise the paid one with
    // its price takes its place.
    if (_leftChange < 1 || _isActive) {
      SetActive(_buttonChange, false);
      SetActive(_buttonChangePay, true);
      _textChangeCost->SetText(Format("{0}", Provider()->Config()->ShufflePrice()));
    } else {
      SetActive(_buttonChange, true);
      _textChangeLeftActive->SetText(Format("{0}", _leftChange));
      SetActive(_buttonChangePay, false);
    }
    _leftChange = Provider()->GetShufflesLeft();
    // Shown whenever a change would be refused: during the race, or with nothing selected.
    // Pressing it runs Change, which then just gives the reason.
    SetActive(_buttonChangeClose, _isActive || SelectedCount() == 0);
  }

  void OnCardClicked(Ref<RegattaChestItemModel> clicked) {
    _leftChange = Provider()->GetShufflesLeft();
    // After the race the number of selected cards is not limited, since one change takes them all;
    // the click only decides whether the refusing button shows.
    if (!_isActive) return SetActive(_buttonChangeClose, SelectedCount() == 0);
    if (SelectedCount() > _leftChange)
      for (const auto& card : _listModels)
        if (card != clicked && card->Selected) {
          card->Selected = false;
          card->UpdateModel();
          break;
        }
    UpdateState();
  }

  // Why no change can be made now, if one cannot.
  bool RefuseChange(const Ref<SceneObject>& at) const {
    // The running race is tested first, so a player who has selected cards during it still hears
    // that reason.
    if (_isActive) {
      ShowNotice("popup.regatta.checkpoints_take_notification", at);
      return true;
    }
    if (SelectedCount() == 0) {
      ShowNotice("popup.regatta.checkpoints_select_card_notification", at);
      return true;
    }
    return false;
  }

  void Change() {
    if (RefuseChange(_buttonChange->Owner())) return;
    ApplyChange();
  }

  // Shared by the free and the paid change; callers must have passed RefuseChange first.
  void ApplyChange() {
    // Gathered before the shuffle, because the loop after it clears the selection.
    std::vector<int32_t> ids;
    for (const auto& card : _listModels)
      if (card->Selected) ids.push_back(card->Id);
    Provider()->ShuffleCheckpoints(ids);
    const auto& checkpoints = _currentRegattaInfo->CheckPoints();
    for (const auto& card : _listModels) {
      // The cards still hold the old checkpoints, so each changed one takes the entry now at its
      // index. An index beyond the list keeps what it had.
      if (card->Selected && static_cast<size_t>(card->Id) < checkpoints.size())
        card->Checkpoint = checkpoints[static_cast<size_t>(card->Id)];
      card->Selected = false;
      card->UpdateModel();
    }
    // Runs after the selections are cleared, so the count is zero and the refusing button comes
    // back.
    UpdateState();
    Message::Regatta::ShuffleCard::Publish();
  }

  // A paid change is refused before it is paid for, not after. The button stays disabled while the diamonds are paid
  // (the bank may be open for them meanwhile), and for good once a payment has failed otherwise than by a refusal.
  Task<> BuyChange() {
    // Keeps the popup object in memory across the wait for payment, as the coroutine uses its
    // members afterwards.
    const Ref<RegattaChestPopup> self(this);
    // A second press while a payment is under way ends here, so one change is not paid for twice.
    if (!_buttonChangePay->IsInteractable()) co_return;
    if (RefuseChange(_buttonChangePay->Owner())) {
      _buttonChangePay->Reload();
      co_return;
    }
    _buttonChangePay->SetInteractable(false);
    bool paid = false;
    try {
      co_await Provider()->BuyShuffle();
      // Stays false when the payment is cancelled; the button is then restored and the cards are
      // left as they were.
      paid = true;
    } catch (const CancelledError&) {
    }
    // The popup may have been destroyed during the payment, and its cards and buttons must not be
    // touched then.
    if (!Alive(self)) co_return;
    if (paid) ApplyChange();
    _buttonChangePay->Reload();
    _buttonChangePay->SetInteractable(true);
  }

  void Take() {
    const auto& provider = Provider();
    // The place and season rewards come first: until they have been handed out, the chest waits.
    const bool resultsFirst = (_currentRegattaInfo && _currentRegattaInfo->IsWaitingForResults()) ||
                              provider->HasUnTakenRegattaRewards() || provider->IsSeasonRewardPending();
    if (_isActive || resultsFirst)
      return ShowNotice("popup.regatta.checkpoints_take_notification", _buttonTake->Owner());
    // With no free change left the rewards are taken at once; with one or two left the player is
    // asked first, as taking gives them up.
    if (_leftChange < 1) return TakeChests();
    const auto confirmation =
        New<ConfirmationPopupModel>(std::string("popup.redraw.text_up"), Bind(this, &RegattaChestPopup::TakeChests));
    ShowElementCommand(confirmation, true, provider->AssetsConfig()->ChestConfirmationPopup()).Execute().Forget();
  }

  // Reached from Take directly or through the confirmation.
  void TakeChests() {
    // Read before the taking starts, so that Grant works from the rewards as they stood untaken.
    _consumableInfos = Provider()->GetCheckpointRewards();
    _buttonTake->SetInteractable(false);
    auto taking = Provider()->TakeCheckpointRewards();
    // The rewards are recorded as taken as the taking starts; they are granted at once, so that nothing that happens
    // before the results have been reported can lose them. An idle regatta records nothing, and grants nothing.
    const bool recorded = ProfileServiceUtility::GetModel<ICurrentRegattaModel>()->CheckPointRewardsTaken();
    if (recorded) Grant();
    AfterTaking(std::move(taking)).Forget();
  }

  void Grant() {
    std::vector<ConsumableAmount> amounts;
    EffectUtility::Attachments flying;
    // An entry without a consumable is skipped but keeps its number: of entries 0, 1 and 2, with 1
    // empty, the messages carry 0 and 2.
    for (size_t i = 0; i < _consumableInfos.size(); ++i) {
      const auto& reward = _consumableInfos[i];
      if (!reward.ItemConsumableConfig) continue;
      amounts.push_back({reward.ItemConsumableConfig, reward.Count});
      flying.push_back(New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count));
      Message::Regatta::TakeRewardCard::Publish(_currentRegattaInfo, reward.Count, reward.ItemConsumableConfig->Uid(),
                                                static_cast<int>(i));
    }
    AddConsumablesCommand{.Consumables = amounts,
                          .SourceActionName = Global::Analytics::ChangeResourceReasons::TAKE_REWARD_CARD}
        .Execute()
        .Forget();
    // The flying icons are mere show and need the button for their starting point; the grant above
    // does not depend on either.
    if (Alive(_buttonTake) && !flying.empty())
      EffectUtility::CreateDefaultConsumableEffectsOverlay(_buttonTake->Owner()->Position(), flying, 0, 0.15f);
  }

  Task<> AfterTaking(Task<> taking) {
    // Holds the popup object until the taking has finished, even if it is closed meanwhile.
    const Ref<RegattaChestPopup> self(this);
    co_await std::move(taking);
    Hide();
    if (Model()->ShipModel) HideElementCommand(Model()->ShipModel).Execute().Forget();
  }

  Ref<ListTarget> _listTarget;
  Ref<RegattaChestItem> _itemTemplate;
  Ref<Button> _buttonClose;
  // May be absent from the layout, like _helpButton; both are checked before use.
  Ref<Button> _ButtonBg;
  Ref<Button> _buttonChange;
  Ref<Button> _buttonChangeClose;
  Ref<ConfirmButton> _buttonChangePay;
  Ref<Button> _buttonTake;
  Ref<Button> _helpButton;
  std::vector<Ref<SceneObject>> _activeStateObjects;
  std::vector<Ref<SceneObject>> _unActiveStateObjects;
  Ref<TextTarget> _textChangeLeft;
  Ref<TextTarget> _textChangeLeftActive;
  Ref<TextTarget> _textChangeCost;
  // Ordered by league, with league 1 at index 0. A league beyond the end gets no icon.
  std::vector<Ref<Sprite>> _leagueIcons;

  std::vector<Ref<RegattaChestItemModel>> _listModels;
  bool _isActive = false;
  int _leftChange = 0;
  // Filled by TakeChests for Grant to read.
  std::vector<ConsumableInfo> _consumableInfos;
  // Set when the cards are built and kept, so a change reads the new checkpoints from this same
  // season.
  Ref<RegattaSeasonInfo> _currentRegattaInfo;

  STORED(RegattaChestPopup, BaseUiElement, _listTarget, _itemTemplate, _buttonClose, _ButtonBg, _buttonChange,
         _buttonChangeClose, _buttonChangePay, _buttonTake, _helpButton, _activeStateObjects, _unActiveStateObjects,
         _textChangeLeft, _textChangeLeftActive, _textChangeCost, _leagueIcons);
};

REGISTER_STORED(RegattaChestItem);
REGISTER_STORED(RegattaChestPopup);

}  // namespace Tidewell
