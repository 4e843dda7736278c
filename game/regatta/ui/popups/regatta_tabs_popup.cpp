/*
 * Shows the regatta's tabbed popup and decides what follows when it closes. OnCreateElement reads
 * the season info, fills the counters, builds one model per tab and hands the tab widget a
 * selector for each tab that has a template. Switching a selector runs a callback that swaps the
 * content held in _popupContent, so one tab's element stands at a time, and also sets the header
 * and the page the help button opens. The tab models share the popup's own model, through which a
 * later update can move the popup to another tab. On teardown the popup either stops, opens the
 * chest popup, or takes the rewards of an expired regatta.
 */
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/session/session_state.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/graphic_material.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"
#include "game/ui/widgets/tabs/tab_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

// What one tab button carries beyond the base model: its icon and the state it stands for, by
// which SelectModelTab finds it again.
struct RegattaTabSelectorModel final : BaseTabSelectorModel {
  Ref<Sprite> TabSelectorIcon;
  // The field bears the name of its type, so the type is written with its namespace; unqualified,
  // the name would mean the field inside this struct.
  Tidewell::RegattaTabsState RegattaTabsState = Tidewell::RegattaTabsState::Tasks;
};

class RegattaTabSelector final : public BaseTabSelector<RegattaTabSelectorModel> {
  void OnShow() override {
    BaseTabSelector::OnShow();
    UpdateIcons();
  }

  // Grey is applied for a disabled tab alone; an enabled one leaves the image's material
  // untouched. Without an image there is nothing to dress and the method returns.
  void UpdateIcons() {
    if (!_selectedIconImage) return;
    _selectedIconImage->SetOverrideSprite(Model()->TabSelectorIcon);
    if (Model()->IsDisabled) _selectedIconImage->SetGrey(_grayScaleMaterial.IsGrey);
  }

  Ref<Image> _selectedIconImage;
  GraphicMaterial _grayScaleMaterial{.Tint = {}, .IsGrey = true};  // For a tab that cannot be opened.

  STORED(RegattaTabSelector, TabSelectorCore, _selectedIconImage, _grayScaleMaterial);
};

// The regatta's second screen: the boat's score, the player's tokens and buoys, the time left, and one tab at a time.
class RegattaTabsPopup final : public BaseUiElement<RegattaTabsPopupModel> {
  // The order matters here. The season info is read before the timer, the selectors and the header
  // that depend on it, and the tab models exist before the selectors whose callbacks hand them
  // out.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const auto provider = Model()->RegattaProvider;
    // Awaited before the click handlers are attached, so the locker's state is settled by the time
    // the popup starts to answer its buttons.
    co_await InitializeAnimationLocker();
    _regattaSeasonInfo = provider->GetCurrentRegattaInfo();
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, [this] { Hide(); });
    // The tasks, leagues and standings are the clan's race: they close with the player's leaving it.
    EngineEvents() += Message::Neighborhood::Quit::Subscribe(this, [this] { Hide(); });
    // The token, chest and help buttons are optional and are left unwired when absent; the close
    // button is required.
    if (_buttonTokens)
      EngineEvents() +=
          _buttonTokens->OnClick.Subscribe(this, [] { ShowRegattaShopPopupCommand{false}.Execute().Forget(); });
    if (_buttonChests)
      EngineEvents() +=
          _buttonChests->OnClick.Subscribe(this, [] { ShowRegattaChestPopupCommand{nullptr}.Execute().Forget(); });
    // The page index is read at the click and not at the subscription, so the help follows
    // whichever tab was switched last.
    if (_helpButton)
      EngineEvents() += _helpButton->OnClick.Subscribe(
          this, [this] { ShowRegattaInfoCommand{_currentInfoPageIndex}.Execute().Forget(); });
    // A player without a boat sees a score of 0 and 0 buoys.
    const auto boat = provider->GetSelfRegattaBoat();
    _textCountScore->SetText(LocalizationUtility::ToGroupedString(boat ? boat->Score() : 0));
    _textCountChests->SetText(Format("{0}", boat ? boat->Checkpoints() : 0));
    // Loading the token's config may yield nothing, and the count is then 0. With 3 tokens held
    // and a limit of 50 the text reads "3/50".
    const auto token = co_await Global::Config::Consumable::LoadRegattaTokenItemConsumableConfig();
    const int tokens = token ? ConsumableUtility::GetConsumableCount(token->Uid()) : 0;
    _textCountTokens->SetText(Format("{0}/{1}", tokens, provider->Config()->RegattaSeasons().TokensLimit()));
    SetTimer();
    NameCounters();
    // The selector callbacks read _taskModel, _leaguesModel and _leaderboardModel when they run,
    // so these must be filled before a tab can be switched on.
    InitializeModels();
    UpdateSettingsTabSelectors();
    // Subscribed after the selectors are set, because SelectModelTab walks the tab widget's
    // selectors to find the wanted one.
    _modelUpdates = Model()->ModelUpdatedEvent.Subscribe(this, &RegattaTabsPopup::SelectModelTab);
    Message::Other::Event::Publish(std::string("RegattaEvent.REGATTA_VIEW_CONSTRUCTED_DELAYED_EVENT"));
  }

  // Switches the locker on when there is a season reward and the end animations are to be played;
  // if either is lacking it is switched off. The leagues and leaderboard models get a callback to
  // lift it later.
  Task<> InitializeAnimationLocker() {
    bool reward = false;
    try {
      reward = (co_await Model()->RegattaProvider->GetSeasonRewards()).Reward.has_value();
    } catch (const CancelledError&) {
      // Cancellation is passed on so that the creation stops with it. Handlers are tried in order,
      // so this one has to stand before the general one.
      throw;
    } catch (const std::exception& error) {
      // A season reward that cannot be looked up counts as none here: the popup opens without its locker.
      Log::Exception(error);
    }
    if (_animationLocker) _animationLocker->SetActive(reward && Model()->PlayRegattaEndAnimations);
  }

  // Without season info or an end timer the text stays at "0". Otherwise the countdown's
  // subscription is kept in _timerEvents until the popup is destroyed.
  void SetTimer() {
    const auto timer = _regattaSeasonInfo ? _regattaSeasonInfo->EndTimer() : nullptr;
    if (!timer) return _textTimerRegattaEnd->SetText("0");
    _timerEvents += ShowCountdown(_textTimerRegattaEnd, timer);
  }

  // Each tab model gets the same provider and the popup's own model. The callbacks are the way
  // back from a tab to the popup: the leaderboard can close it, and both the leagues and the
  // leaderboard can lift the locker.
  void InitializeModels() {
    _taskModel = New<RegattaTabsTaskModel>();
    _taskModel->RegattaProvider = Model()->RegattaProvider;
    _taskModel->TabModel = Model();
    _leaguesModel = New<RegattaTabLeaguesModel>();
    _leaguesModel->RegattaProvider = Model()->RegattaProvider;
    _leaguesModel->TabModel = Model();
    _leaguesModel->NewLeague = Model()->NewLeague;
    _leaguesModel->UnlockTabsPopup = Bind(this, [this] {
      if (_animationLocker) _animationLocker->SetActive(false);
    });
    _leaderboardModel = New<RegattaTabsLeaderboardModel>();
    _leaderboardModel->RegattaProvider = Model()->RegattaProvider;
    _leaderboardModel->TabModel = Model();
    _leaderboardModel->HideRegattaTabsPopup = Bind(this, [this] { Hide(); });
    _leaderboardModel->UnlockTabsPopup = Bind(this, [this] {
      if (_animationLocker) _animationLocker->SetActive(false);
    });
  }

  // Builds the selectors in the order leaderboard, tasks, leagues, leaving out a tab without a
  // template. Each callback receives true when its tab is switched on and false when it is
  // switched off.
  void UpdateSettingsTabSelectors() {
    std::vector<Ref<RegattaTabSelectorModel>> selectors;
    if (_leaderboardTabTemplate)
      selectors.push_back(Selector(RegattaTabsState::Leaderboard, _leaderboardTabSelectorIcon, false, [this](bool on) {
        UpdatePopupContent(_leaderboardTabTemplate, _leaderboardModel, on);
        SetSeasonHeader();
        _currentInfoPageIndex = _leaguesInfoPageIndex;
      }));
    // An expired regatta disables the tasks tab alone; the leaderboard and the leagues can still
    // be opened. With no season info the tasks tab counts as enabled.
    const bool expired = _regattaSeasonInfo && _regattaSeasonInfo->IsExpired();
    if (_taskTabTemplate)
      selectors.push_back(Selector(RegattaTabsState::Tasks, _taskTabSelectorIcon, expired, [this](bool on) {
        UpdatePopupContent(_taskTabTemplate, _taskModel, on);
        _textHeader->SetLocalizationKey("popup.regatta_tasks.title");
        _currentInfoPageIndex = _taskInfoPageIndex;
      }));
    if (_leaguesTabTemplate)
      selectors.push_back(Selector(RegattaTabsState::Leagues, _leaguesTabSelectorIcon, false, [this](bool on) {
        UpdatePopupContent(_leaguesTabTemplate, _leaguesModel, on);
        _textHeader->SetLocalizationKey("popup.leagues.tittle");
        _currentInfoPageIndex = _leaguesInfoPageIndex;
      }));
    _tabTarget->SetSelectors(_selectorTemplate, selectors);
  }

  // The selector whose state equals the popup model's state becomes the default one, so the caller
  // of the popup chooses the opening tab through State.
  Ref<RegattaTabSelectorModel> Selector(RegattaTabsState state, const Ref<Sprite>& icon, bool disabled,
                                        std::function<void(bool)> switched) {
    const auto selector = New<RegattaTabSelectorModel>();
    selector->RegattaTabsState = state;
    selector->DefaultSelected = state == Model()->State;
    selector->TabSelectorIcon = icon;
    selector->IsDisabled = disabled;
    selector->OnSwitched = Bind(this, std::move(switched));
    return selector;
  }

  // Without a regatta or season info the header keeps the bare key and gets no tags.
  void SetSeasonHeader() {
    const auto regatta = Model()->RegattaProvider->GetRegatta();
    _textHeader->SetLocalizationKey("regatta_main.season_header");
    if (!regatta || !_regattaSeasonInfo) return;
    _textHeader->AddContextTag({"season", "regatta.season_name." + regatta->Season()});
    // The index counts from 0 and is shown from 1: index 2 in a season of 5 regattas gives r1 =
    // "3" and r2 = "5". A missing season config gives r2 = "0".
    _textHeader->AddContextTag({"r1", Format("{0}", _regattaSeasonInfo->SeasonRegattaIndex() + 1)});
    const auto& season = _regattaSeasonInfo->RegattaSeasonConfig();
    _textHeader->AddContextTag({"r2", Format("{0}", season ? season->RegattasNumber() : 0)});
    // Refreshed last, once the season, r1 and r2 tags are all in place.
    _textHeader->RefreshLocalization();
  }

  // Switching off drops whatever content stands, not just the one made from this template. The tab
  // being left must therefore be reported before the tab being entered, or the new content would
  // be dropped again.
  void UpdatePopupContent(const Ref<UiElementCore>& content, const Ref<IUiElementModel>& model, bool selected) {
    if (!selected) {
      // std::exchange empties the member before UnregisterElement runs, so code reached from there
      // already finds no current content.
      if (_popupContent) UnregisterElement(std::exchange(_popupContent, nullptr));
      return;
    }
    if (_popupContent) UnregisterElement(std::exchange(_popupContent, nullptr));
    _popupContent = Instantiate(content, _popupContentParent);
    // The model is set before the element is registered, so the content is registered with its
    // data already in place.
    _popupContent->SetModel(model);
    RegisterElement(_popupContent, _popupContentParent);
  }

  // Moves the tab widget to the tab named by the model's State after the model was updated. A tab
  // that is already current is not selected again, so its content is not rebuilt.
  void SelectModelTab() {
    for (const auto& selector : _tabTarget->Selectors()) {
      const auto model = As<RegattaTabSelectorModel>(selector->SelectorModel());
      if (!model || model->RegattaTabsState != Model()->State) continue;
      if (selector != _tabTarget->CurrentSelector()) _tabTarget->Select(selector);
      return;
    }
    // No tab takes the end sequence on: the popup must not stay locked.
    if (_animationLocker) _animationLocker->SetActive(false);
  }

  // The boat's score, its buoys and the time left name themselves at a tap on their pills.
  void NameCounters() {
    // The tooltip points at the parent of the text, which is the pill around it. A counter that is
    // absent or has no parent simply gets no name.
    const auto name = [this](const Ref<TextTarget>& count, const char* key) {
      if (!count || !count->Owner()->Parent()) return;
      const Ref<RectTransform> pill = count->Owner()->Parent()->GetRect();
      const auto tooltip = New<InfoTooltipModel>();
      tooltip->TargetRectTransform = pill;
      // The pointer may be kept by the lambda because the keys passed in are string literals,
      // which live as long as the program.
      tooltip->DescriptionKey = [key] { return std::string(key); };
      tooltip->ShowArrows = true;
      _counterNames += ShowOnTap(tooltip, *pill);
    };
    name(_textCountScore, "popup.regatta_tabs.score");
    name(_textCountChests, "popup.regatta_tabs.buoys");
    name(_textTimerRegattaEnd, "regatta_main.time_to_regatta_end");
  }

  // The model and the season info are taken before the base teardown, and all decisions after it
  // rest on these two copies.
  Task<> OnDestroyElement() override {
    const auto model = Model();
    const auto info = _regattaSeasonInfo;
    co_await BaseUiElement::OnDestroyElement();
    // The subscriptions are dropped ahead of the early returns below, so they go on each path
    // through the teardown.
    _timerEvents.Clear();
    _counterNames.Clear();
    _modelUpdates = {};
    // A popup torn down with the session opens and takes nothing.
    if (!model || SessionState::Current().IsReleasing || Session::Token().IsCancelled()) co_return;
    // A reference into the model; the local model keeps it valid across the awaits below.
    const auto& provider = model->RegattaProvider;
    // Outside the end sequence, results still awaited or a place reward still unpaid come first: the chest and the
    // taking of the rewards wait for them.
    if (!model->PlayRegattaEndAnimations &&
        ((info && info->IsWaitingForResults()) || provider->HasUnTakenRegattaRewards()))
      co_return;
    // Unopened buoy chests win over the regatta's rewards: the chest popup gets the ship model and
    // this teardown takes nothing more.
    if (provider->HasUnTakenCheckPointsRewards()) {
      ShowRegattaChestPopupCommand{model->ShipModel}.Execute().Forget();
      co_return;
    }
    if (info && info->IsExpired()) {
      // The rewards are taken before the ship is hidden, and the hiding waits for the taking to
      // finish.
      co_await provider->TakeRewards();
      if (model->ShipModel) co_await HideElementCommand(model->ShipModel).Execute();
    }
  }

  Ref<TextTarget> _textHeader;
  Ref<Button> _buttonClose;
  Ref<Button> _buttonChests;
  Ref<Button> _buttonTokens;
  Ref<TextTarget> _textCountScore;
  Ref<TextTarget> _textCountTokens;
  Ref<TextTarget> _textCountChests;
  Ref<TextTarget> _textTimerRegattaEnd;
  Ref<Sprite> _taskTabSelectorIcon;
  Ref<UiElementCore> _taskTabTemplate;
  Ref<Sprite> _leaguesTabSelectorIcon;
  Ref<Sprite> _leaderboardTabSelectorIcon;
  Ref<UiElementCore> _leaderboardTabTemplate;
  Ref<UiElementCore> _leaguesTabTemplate;
  Ref<RegattaTabSelector> _selectorTemplate;
  Ref<SceneObject> _popupContentParent;
  Ref<TabTarget> _tabTarget;
  Ref<Button> _helpButton;
  // The help pages for the tasks tab and, in the next field, for both the leagues and the
  // leaderboard.
  int32_t _taskInfoPageIndex = 0;
  int32_t _leaguesInfoPageIndex = 0;
  Ref<SceneObject> _animationLocker;

  // From here on the fields are filled at run time and stay out of the STORED list.
  Ref<RegattaSeasonInfo> _regattaSeasonInfo;
  Ref<RegattaTabsTaskModel> _taskModel;
  Ref<RegattaTabLeaguesModel> _leaguesModel;
  Ref<RegattaTabsLeaderboardModel> _leaderboardModel;
  // The element of the tab now shown, or null between two tabs; UpdatePopupContent alone changes
  // it.
  Ref<IUiElement> _popupContent;
  int32_t _currentInfoPageIndex = 0;
  Subscriptions _timerEvents;
  Subscriptions _counterNames;
  Subscription _modelUpdates;

  // Names the fields that this class reads but does not assign. A new field of that kind belongs
  // in this list as well.
  STORED(RegattaTabsPopup, BaseUiElement, _textHeader, _buttonClose, _buttonChests, _buttonTokens, _textCountScore,
         _textCountTokens, _textCountChests, _textTimerRegattaEnd, _taskTabSelectorIcon, _taskTabTemplate,
         _leaguesTabSelectorIcon, _leaguesTabTemplate, _leaderboardTabSelectorIcon, _leaderboardTabTemplate,
         _selectorTemplate, _popupContentParent, _tabTarget, _helpButton, _taskInfoPageIndex, _leaguesInfoPageIndex,
         _animationLocker);
};

REGISTER_STORED(RegattaTabSelector);
REGISTER_STORED(RegattaTabsPopup);

}  // namespace Tidewell
