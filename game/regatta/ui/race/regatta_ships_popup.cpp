/*
 * Shows the race popup: it loads the regatta's state, fills one line model per boat and then
 * chooses whether an end-of-race popup must come on top. OnCreateElement wires the buttons and
 * starts Initialize, which awaits WaitForData and, if that succeeds, calls Decide. WaitForData
 * fills the season info and the buoy scores first, because the content's width, the header and the
 * lines are built from them. Failures while loading the status hide the popup and put a notice
 * over the yacht club. The timer's subscriptions last until the popup is destroyed.
 */
#include <algorithm>

#include "base/containers/stable_sort.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "game/profile/models/update_model_command.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/race/regatta_race_line.h"
#include "game/regatta/ui/race/regatta_ship_session_storage.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/animations/tween_ui_animations.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

namespace {

// The ships popup's place to show a notice when the race cannot be loaded: over the yacht club.
void ShowLoadingErrorNotice() {
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!items) return;
  const auto clubs = items->TryGetLocationItems(ShowRegattaShipPopupCommand::REGATTA_HOUSE_ID);
  // The notice hangs on the view of the club's active state, so without a club or such a state
  // nothing is shown.
  if (clubs.empty() || !clubs.front() || !clubs.front()->ActiveState()) return;
  ShowFlyingTextCommand(clubs.front()->ActiveState()->View(), "notification.quest_daily_gift_boat", true, {})
      .Execute()
      .Forget();
}

}  // namespace

// The race: a line for each boat of the race, in place order, the own boat with its league's buoys; the way to the
// task board, the leagues, the leaderboard, the chest and the season shop.
class RegattaShipsPopup final : public BaseUiElement<RegattaPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    PublishEvent("get_regatta_not_finish");
    // Covers the still empty lines until WaitForData has the season info.
    SetActive(_loadScreen, true);
    EngineEvents() += _closeButton->OnClick.Subscribe(this, [this] { Hide(); });
    // The race is the clan's: once the player has left it, it is no longer his to look at.
    EngineEvents() += Message::Neighborhood::Quit::Subscribe(this, [this] { Hide(); });
    EngineEvents() += _tasksButton->OnClick.Subscribe(this, [this] {
      OpenTabs(RegattaTabsState::Tasks);
      PublishEvent("RegattaEvent.TASK_BUTTON_CLICKED");
    });
    EngineEvents() += _leaguesButton->OnClick.Subscribe(this, [this] { OpenTabs(RegattaTabsState::Leagues); });
    EngineEvents() += _buttonLeaderboards->OnClick.Subscribe(this, [this] { OpenTabs(RegattaTabsState::Leaderboard); });
    EngineEvents() += _tokensButton->OnClick.Subscribe(this, [] {
      Message::Regatta::SeasonShopOpenViaUi::Publish();
      ShowRegattaShopPopupCommand{true}.Execute().Forget();
    });
    EngineEvents() +=
        _chestButton->OnClick.Subscribe(this, [this] { ShowRegattaChestPopupCommand{Model()}.Execute().Forget(); });
    // The one button that may be absent; the others are used unchecked and must be set.
    if (_helpButton)
      EngineEvents() += _helpButton->OnClick.Subscribe(this, [] { ShowRegattaInfoCommand{0}.Execute().Forget(); });
    NameTimer();
    // Not awaited, so creation does not wait for the server and the popup can be closed meanwhile.
    // ShipPopupShowed may therefore go out before the lines have their models.
    Initialize(Token()).Forget();
    Message::Regatta::ShipPopupShowed::Publish();
  }

  // The time that the race has left names itself at a tap on its pill.
  void NameTimer() {
    // The pill is the label's parent object, so a label without a parent gets no tooltip.
    if (!_time || !_time->Owner()->Parent()) return;
    const Ref<RectTransform> pill = _time->Owner()->Parent()->GetRect();
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = pill;
    tooltip->DescriptionKey = [] { return std::string("regatta_main.time_to_regatta_end"); };
    tooltip->ShowArrows = true;
    // Held in a field because the tap must keep working after this method returns;
    // OnDestroyElement lets it go.
    _timerName = ShowOnTap(tooltip, *pill);
  }

  static void PublishEvent(const char* name) { Message::Other::Event::Publish(std::string(name)); }

  void OpenTabs(RegattaTabsState state) const {
    ShowRegattaTabsPopupCommand{state, Model(), 0, false, nullptr}.Execute().Forget();
  }

  // The wait for the race's data runs inside a transaction, which a wait that never ends leaves open.
  Task<> Initialize(CancellationToken token) {
    // Keeps the popup alive over the wait, since its members are used afterwards.
    const Ref<RegattaShipsPopup> self(this);
    _dataTransaction = New<CrashCaptureTransaction>("RegattaShipsPopup", true);
    bool loaded = false;
    try {
      loaded = co_await WaitForData(token);
    } catch (const CancelledError&) {
      // Cancellation is passed on rather than logged as an error, unlike the failures caught
      // below.
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    // False means that WaitForData has already hidden the popup and shown the notice, or that an
    // exception was logged above. Decide relies on the loaded data, so it is not reached in either
    // case.
    if (!loaded) co_return;
    _dataTransaction->Close();
    Decide();
  }

  // Whether the race is simply shown, or the end of a regatta comes first.
  void Decide() {
    const auto& provider = Model()->RegattaProvider;
    const auto boat = provider->GetSelfRegattaBoat();
    const auto info = provider->GetCurrentRegattaInfo();
    UpdateTasksButton(info);
    // Set before any of the branches below, because ShowFailure copies it for the leagues tab.
    const auto regatta = provider->GetRegatta();
    // The rule reads the first buoy's score: a race without buoys leaves the clan where it is.
    _nextLeague = regatta ? regatta->League() : 1;
    if (boat && info && !info->CheckPoints().empty())
      _nextLeague = RegattaExtension::CalculateNextLeague(boat, info, provider->Config()->RegattaLeagueConfigs(),
                                                          regatta ? regatta->League() : 1);
    // One completed task is enough; it separates a clan that gets the end popup from one that gets
    // the failure alert.
    const bool completedAny = boat && std::ranges::any_of(boat->Tasks(), [](const Ref<RegattaTask>& task) {
                                return task && task->State() == RegattaTaskState::StateComplete;
                              });
    // The order of these tests is the order of precedence: results still pending, then regatta
    // rewards, then checkpoint rewards, then expiry. Each branch returns, so at most one popup
    // opens. Expiry comes last because an expired race with rewards left to take would otherwise
    // end in the failure alert.
    if (info && info->IsWaitingForResults()) return ShowWaitingForResults();
    if (provider->HasUnTakenRegattaRewards()) {
      if (!completedAny) return ShowFailure();
      return ShowRegattaEndPopupCommand{Model()}.Execute().Forget();
    }
    if (provider->HasUnTakenCheckPointsRewards()) {
      // Rewards are pending but the boat has reached no checkpoint: there is no chest to show, and
      // the failure path takes the rewards instead.
      if (boat && boat->Checkpoints() != 0) return ShowRegattaChestPopupCommand{Model()}.Execute().Forget();
      return ShowFailure();
    }
    if (info && info->IsExpired()) return ShowFailure();
    PublishEvent("RegattaEvent.REGATTA_VIEW_CONSTRUCTED");
    // Reached only when none of the endings above applied, so a race that opens straight into an
    // ending does not mark the season as seen here.
    UpdateModelCommand<IRegattaModel>([](const Ref<IRegattaModel>& model) { model->SetSeasonRegattaSeen(true); })
        .Execute()
        .Forget();
  }

  // Returns true once the lines have their models and the content has been nudged. Before
  // returning false it has hidden the popup and shown the notice itself, so the caller has nothing
  // left to report. Exceptions after the first try block go to Initialize, which logs them.
  Task<bool> WaitForData(CancellationToken token) {
    const Ref<RegattaShipsPopup> self(this);
    const auto& provider = Model()->RegattaProvider;
    if (_loadAnimation) _loadAnimation->Show().Forget();
    try {
      co_await provider->GetRegattaStatus().WithToken(token);
      _regattaSeasonInfo = provider->GetCurrentRegattaInfo();
      // Thrown so that a missing season takes the same way out as a failed request.
      if (!_regattaSeasonInfo) throw NotFoundError("no current regatta");
      // Comes before BuildLines so that scores remembered from a regatta with another start are
      // gone when the lines get their models.
      RegattaShipSessionStorage::SetCurrentRegatta(_regattaSeasonInfo->StartDate());
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      Log::Error(std::string("Fail load RegattaShipsPopup. ") + error.what());
      Hide();
      ShowLoadingErrorNotice();
      co_return false;
    }
    SetActive(_loadScreen, false);
    _points.clear();
    for (const auto& checkpoint : _regattaSeasonInfo->CheckPoints())
      if (checkpoint) _points.push_back(checkpoint->Score());
    // A status request that failed leaves the regatta without a reply: the view gives up with the same notice.
    const auto regatta = provider->GetRegatta();
    if (!regatta) {
      Hide();
      ShowLoadingErrorNotice();
      co_return false;
    }
    // SizeContent needs _points and sets the track length that BuildLines copies into each model,
    // so these calls cannot change places.
    SizeContent(regatta->Boats());
    SetHeader(regatta->Season());
    BuildLines(*regatta);
    const auto token_ = co_await Global::Config::Consumable::LoadRegattaTokenItemConsumableConfig().WithToken(token);
    // Without a token config the player is shown as having 0.
    const int tokens = token_ ? ConsumableUtility::GetConsumableCount(token_->Uid()) : 0;
    _tokens->SetText(Format("{0}/{1}", tokens, provider->Config()->RegattaSeasons().TokensLimit()));
    // A nudge of the content makes every line place its boat, badge and score plate for the laid-out track.
    co_await NextFrame(token);
    _content->SetAnchoredPosition(_content->AnchoredPosition() + Vector2{1, 0});
    if (_loadAnimation) _loadAnimation->Hide().Forget();
    co_return true;
  }

  void SizeContent(const std::vector<Ref<RegattaBoat>>& boats) {
    const int32_t maxScore = RegattaExtension::GetMaxScore(boats);
    const auto below =
        static_cast<int32_t>(std::ranges::count_if(_points, [maxScore](int32_t p) { return p < maxScore; }));
    const float screen = _scrollRoot->Viewport()->Size().X;
    // One spacing for each buoy below the best score and one more. With buoys at 100, 300 and 600,
    // a best score of 350 and a spacing of 900, two buoys lie below and the length is 900 * 3 =
    // 2700.
    _currentScreenLenght = _decorationSpacing * (below + 1);
    // A track shorter than the viewport gains a whole viewport width, so the content stays wider
    // than the screen: 2700 on a viewport of 3000 becomes 5700.
    if (static_cast<float>(_currentScreenLenght) < screen) _currentScreenLenght += static_cast<int32_t>(screen);
    _content->SetSizeDelta({static_cast<float>(_currentScreenLenght), _content->SizeDelta().Y});
  }

  void SetHeader(const std::string& season) {
    const auto& info = _regattaSeasonInfo;
    _regattaName->SetLocalizationKey("regatta_main.season_header");
    _regattaName->AddContextTag({"season", "regatta.season_name." + season});
    // The index counts from 0, so the first regatta of a season reads as 1.
    _regattaName->AddContextTag({"r1", Format("{0}", info->SeasonRegattaIndex() + 1)});
    _regattaName->AddContextTag(
        {"r2", Format("{0}", info->RegattaSeasonConfig() ? info->RegattaSeasonConfig()->RegattasNumber() : 0)});
    // Comes after the tags, so that the text is built with all of them.
    _regattaName->RefreshLocalization();
    if (const auto& timer = info->EndTimer()) {
      _timerEvents += ShowCountdown(_time, timer);
      // The race may end while the popup is open. The season info is fetched again here, so the
      // tasks button follows the provider's present state and not that of the load.
      _timerEvents += timer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) {
        ShowWaitingForResults();
        UpdateTasksButton(Model()->RegattaProvider->GetCurrentRegattaInfo());
      });
    } else {
      _time->SetText("0");
    }
  }

  void UpdateTasksButton(const Ref<RegattaSeasonInfo>& info) const {
    // Missing info counts as a race still running; exactly one of the two buttons is shown either
    // way.
    const bool expired = info && info->IsExpired();
    SetActive(_buttonTaskGray, expired);
    SetActive(_tasksButton, !expired);
  }

  void BuildLines(const RegattaResponse& regatta) {
    const auto& provider = Model()->RegattaProvider;
    const auto& leagues = provider->Config()->RegattaLeagueConfigs();
    // Stays empty when no config carries the regatta's league, and the models then go out without
    // one.
    std::optional<RegattaLeagueConfig> league;
    for (const auto& config : leagues)
      if (config.Uid() == regatta.League()) {
        league = config;
        break;
      }
    std::vector<Ref<RegattaBoat>> boats;
    // Null boats are dropped before the sort, whose key reads each boat's place.
    for (const auto& boat : regatta.Boats())
      if (boat) boats.push_back(boat);
    // Stable, so boats that share a place keep the order of the response. The line shows the
    // position in this list, not the boat's own place: two boats tied at 2 appear as 2 and 3.
    StableSortBy(boats, [](const Ref<RegattaBoat>& boat) { return boat->Place(); });
    const auto clan = Model()->NeighborhoodService ? Model()->NeighborhoodService->GetNeighborhoodModel() : nullptr;
    const int64_t ownClan = clan ? clan->Id() : 0;
    // Line i takes boat i, so the number of lines limits how many boats are shown.
    for (size_t i = 0; i < _regattaLines.size(); ++i) {
      const auto& line = _regattaLines[i];
      if (!line) continue;
      const auto model = New<RegattaLineUIModel>();
      if (i < boats.size()) {
        const auto& boat = boats[i];
        model->Active = true;
        model->IsMy = boat->NeighbourhoodId() == ownClan;
        model->Score = boat->Score();
        model->ClanLogo = boat->Logo();
        model->ClanId = boat->NeighbourhoodId();
        // A score equal to a buoy's counts as reached: with buoys at 100 and 300, a score of 300
        // gives 2 and 299 gives 1.
        model->PointsCompleted =
            static_cast<int32_t>(std::ranges::count_if(_points, [&](int32_t p) { return p <= boat->Score(); }));
        model->Place = static_cast<int32_t>(i + 1);
      } else {
        // A spare line gets a model as well, with Active left false and the number of boats as its
        // place.
        model->Place = static_cast<int32_t>(boats.size());
      }
      model->Decorations = _decorations;
      model->Points = _points;
      model->DecorationSpacing = _decorationSpacing;
      model->PointSpacing = _pointSpacing;
      model->ClanInfoAnchor = _clanInfoAnchor;
      model->Medals = _medals;
      model->ScreenLenght = _currentScreenLenght;
      model->ScrollRoot = _scrollRoot;
      model->LeagueConfig = league;
      model->CurrentLeague = regatta.League();
      model->ChestButton = _chestButton->GetRect();
      model->TokenAnchor = _tokens->GetRect();
      // The object is switched on before it gets its model, on spare lines too.
      line->Owner()->SetActive(true);
      line->SetModel(model);
    }
  }

  void ShowWaitingForResults() {
    const auto alert = New<AlertPopupModel>();
    alert->HeaderTextKey = "popup.regatta.header";
    alert->MessageTextKey = "popup.regatta.waiting_results";
    alert->ButtonTextKey = "button.ok";
    // Closing the race hangs on the alert's button; until then the popup stays beneath it.
    alert->Ok = Bind(this, [this] { Hide(); });
    ShowElementCommand(alert, true, Model()->RegattaProvider->AssetsConfig()->WaitingRegattaResultsPopup())
        .Execute()
        .Forget();
  }

  void ShowFailure() {
    const auto alert = New<AlertPopupModel>();
    alert->HeaderTextKey = "popup.regatta.fail_title";
    alert->MessageTextKey = "popup.regatta.fail_text";
    alert->ButtonTextKey = "button.ok";
    // The callbacks below capture the model and the league by value instead of the popup, so they
    // do not depend on it still existing when the alert goes away.
    const auto ship = Model();
    const int32_t nextLeague = _nextLeague;
    // The sequence is alert, then the leagues tab with the computed league, then its callback,
    // which takes the rewards and hides the race. Taking them any earlier would settle the regatta
    // before the player has seen the outcome.
    alert->OnHide = [ship, nextLeague] {
      ShowRegattaTabsPopupCommand{RegattaTabsState::Leagues, ship, nextLeague, true,
                                  [ship] {
                                    ship->RegattaProvider->TakeRewards().Forget();
                                    HideElementCommand(ship).Execute().Forget();
                                  }}
          .Execute()
          .Forget();
    };
    ShowElementCommand(alert, true).Execute().Forget();
  }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    // Ends both the countdown text and the completion handler, so a timer that runs out later does
    // not reach this popup.
    _timerEvents.Clear();
    _timerName = {};
    PublishEvent("RegattaEvent.REGATTA_VIEW_DESTROYED");
  }

  std::vector<Ref<RegattaLineUI>> _regattaLines;
  std::vector<Ref<RectTransform>> _decorations;
  Ref<RectTransform> _content;
  int32_t _decorationSpacing = 900;
  float _pointSpacing = 800;
  Ref<RectTransform> _clanInfoAnchor;
  Ref<TextTarget> _tokens;
  Ref<TextTarget> _time;
  Ref<TextTarget> _regattaName;
  Ref<Button> _closeButton;
  Ref<Button> _tasksButton;
  Ref<Button> _chestButton;
  Ref<Button> _leaguesButton;
  Ref<Button> _buttonLeaderboards;
  Ref<Button> _tokensButton;
  Ref<Button> _helpButton;
  std::vector<Ref<Sprite>> _medals;
  Ref<ScrollRect> _scrollRoot;
  Ref<SceneObject> _loadScreen;
  Ref<AlphaUIAnimation> _loadAnimation;
  Ref<SceneObject> _buttonTaskGray;

  // Written by SizeContent and read by BuildLines.
  int32_t _currentScreenLenght = 0;
  // The buoys' scores in the order of the season's checkpoints, rebuilt at each load.
  std::vector<int32_t> _points;
  // Meaningful only once Decide has run.
  int32_t _nextLeague = 0;
  // Set by WaitForData and used for the buoys, the header and the timer; Decide asks the provider
  // again instead.
  Ref<RegattaSeasonInfo> _regattaSeasonInfo;
  Subscriptions _timerEvents;
  Subscription _timerName;
  Ref<CrashCaptureTransaction> _dataTransaction;  // Open while the race's data is awaited.

  // Lists the fields from _regattaLines to _buttonTaskGray. Those declared after them are state of
  // the running popup and stay out.
  STORED(RegattaShipsPopup, BaseUiElement, _regattaLines, _decorations, _content, _decorationSpacing, _pointSpacing,
         _clanInfoAnchor, _tokens, _time, _regattaName, _closeButton, _tasksButton, _chestButton, _leaguesButton,
         _buttonLeaderboards, _tokensButton, _helpButton, _medals, _scrollRoot, _loadScreen, _loadAnimation,
         _buttonTaskGray);
};

REGISTER_STORED(RegattaShipsPopup);

}  // namespace Tidewell
