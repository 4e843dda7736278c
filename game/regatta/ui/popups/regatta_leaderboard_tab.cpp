/*
 * Fills the leaderboard tab and, when a season reward is due, hands it out there. On creation the
 * tab loads the standings, places the season boat, and gives each configured range of places its
 * panel of clans and reward, noting which panel serves which places. The hand-out uses those notes
 * to scroll to the clan's panel and to find where the reward flies from, so it has to follow the
 * loading. It finishes by hiding the tabs popup; if loading fails or there is no reward to give,
 * the popup is unlocked instead.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_helpers.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

// The clans of one range of places, with the season reward that the range wins.
class RegattaLeaderPanel final : public SimpleUiElement {
public:
  void SetData(const std::vector<Ref<RegattaWorldTopItem>>& items, const Ref<IConsumableAttachment>& reward);
  Vector3 RewardEmitter() const { return _rewardIcon ? _rewardIcon->Owner()->Position() : Owner()->Position(); }

private:
  void OnDisable() override {
    // The field is emptied before Dispose runs, so a second disable finds nothing to dispose.
    if (_tooltipPresenter) std::exchange(_tooltipPresenter, nullptr)->Dispose();
  }

  Ref<ListTarget> _listTarget;
  Ref<SceneObject> _itemTemplate;
  Ref<TextTarget> _textRewardCount;
  Ref<Image> _rewardIcon;
  Ref<SceneObject> _rewardContainer;
  Ref<LayoutTooltipPresenter> _tooltipPresenter;

  STORED(RegattaLeaderPanel, SimpleUiElement, _listTarget, _itemTemplate, _textRewardCount, _rewardIcon,
         _rewardContainer);
};

// How far the season has come: a point for each regatta of it, the boat between the points of the one that runs,
// and the time to the season's end.
class RegattaLeaderBoardShip final : public SimpleUiElement {
public:
  void Initialize(const Ref<RegattaSeasonInfo>& info) {
    if (!info) return;
    const int index = info->SeasonRegattaIndex();
    // The boat travels between point index and point index + 1, so both must exist: with five
    // points the index may be 0 to 3. Otherwise the method leaves before it moves the boat or
    // starts the countdown.
    if (index < 0 || static_cast<size_t>(index) + 1 >= _pointsIdle.size() || !_pointsIdle[static_cast<size_t>(index)])
      return;
    // Our regattas last days: the boat stands at the share of the regatta that has passed.
    const auto duration = info->EndDate() - info->StartDate();
    const auto passed = info->EndTimer() ? duration - info->EndTimer()->TimeLeft() : duration;
    // With one day left of a four-day regatta, passed is three days and share 0.75; between points
    // at X 100 and 200 the boat stands at 175. The clamp keeps it between the points, and a
    // duration of zero or less puts it at the far one, with no division.
    const float share = duration > TimeSpan::zero()
                            ? std::clamp(static_cast<float>(TotalSeconds(passed) / TotalSeconds(duration)), 0.0f, 1.0f)
                            : 1.0f;
    const Vector3 from = _pointsIdle[static_cast<size_t>(index)]->LocalPosition();
    const Vector3 to = _pointsIdle[static_cast<size_t>(index) + 1]->LocalPosition();
    if (_ship)
      _ship->Owner()->SetLocalPosition(
          {from.X + share * (to.X - from.X), from.Y + share * (to.Y - from.Y) + _shipOffset, 0});
    // The point of the running regatta already counts as complete: at index 1 of four points, 0
    // and 1 show as complete, 2 and 3 as idle.
    for (size_t k = 0; k < _pointsIdle.size(); ++k) {
      if (_pointsIdle[k]) _pointsIdle[k]->SetActive(static_cast<int>(k) > index);
      if (k < _pointsComplete.size() && _pointsComplete[k]) _pointsComplete[k]->SetActive(static_cast<int>(k) <= index);
    }
    _seasonTimer = Timer::Create(info->EndSeasonDate(), AutoStart::No);
    _seasonTimer->Start();
    _ticks = ShowCountdown(_textSeasonTimer, _seasonTimer);
  }

private:
  void OnDisable() override {
    // The countdown's subscription goes before the timer it was made from is released. Initialize
    // creates both anew.
    _ticks = {};
    if (_seasonTimer) std::exchange(_seasonTimer, nullptr)->Release();
  }

  std::vector<Ref<SceneObject>> _pointsIdle;
  std::vector<Ref<SceneObject>> _pointsComplete;
  Ref<RectTransform> _ship;
  float _shipOffset = 100;
  Ref<TextTarget> _textSeasonTimer;
  Ref<Timer> _seasonTimer;
  Subscription _ticks;

  STORED(RegattaLeaderBoardShip, SimpleUiElement, _pointsIdle, _pointsComplete, _ship, _shipOffset, _textSeasonTimer);
};

// The season's standings by reward ranges and the last season's leaders; after a season's last regatta, where the
// season reward is handed out.
class RegattaTabsLeaderboard final : public BaseUiElement<RegattaTabsLeaderboardModel> {
  Task<> OnCreateElement() override {
    const Ref<RegattaTabsLeaderboard> self(this);
    EngineEvents() += _buttonWorldTop->OnClick.Subscribe(this, &RegattaTabsLeaderboard::OnClickWorldTop);
    const auto& provider = Model()->RegattaProvider;
    try {
      co_await Initialize(Token());
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      // Standings that cannot be read leave the tab loading; the end sequence does not wait for them.
      Log::Exception(error);
      if (Model()->UnlockTabsPopup) Model()->UnlockTabsPopup();
      co_return;
    }
    // The tab goes on in two cases: as part of the regatta's end sequence, or when opened by hand
    // while a season reward is still pending. Otherwise it just shows the standings.
    if (!Model()->TabModel->PlayRegattaEndAnimations && !provider->IsSeasonRewardPending()) co_return;
    RegattaSeasonReward reward;
    try {
      reward = co_await provider->GetSeasonRewards();
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    // A failed lookup leaves Reward empty and ends up here too. Pending is asked again after the
    // await, since the reward may have been taken in the meantime; the popup must still be
    // unlocked, or the end sequence would leave it locked.
    if (!reward.Reward || !provider->IsSeasonRewardPending()) {
      if (Model()->UnlockTabsPopup) Model()->UnlockTabsPopup();
      co_return;
    }
    co_await ScrollToPanel(reward.Place, Token());
    co_await GiveRewards(reward.Place, *reward.Reward);
    if (Model()->HideRegattaTabsPopup) Model()->HideRegattaTabsPopup();
  }

  Task<> Initialize(CancellationToken token) {
    const Ref<RegattaTabsLeaderboard> self(this);
    // The working state stays hidden behind the loading sign until the panels are filled and one
    // more frame has passed.
    _workingState->SetActive(false);
    _loading->SetActive(true);
    const auto& provider = Model()->RegattaProvider;
    const auto top = co_await provider->GetRegattaTop();
    const auto info = provider->GetCurrentRegattaInfo();
    if (_ship) _ship->Initialize(info);
    co_await NextFrame(token);
    const auto& old = top->Old();
    // Takes at most _worldTopCount of last season's leaders, or fewer if the list is shorter: two
    // entries give two, not three. The null reward hides the panel's reward part.
    _lastLeaders->SetData(
        {old.begin(), old.begin() + std::min<size_t>(old.size(), static_cast<size_t>(_worldTopCount))}, nullptr);
    _panelFromPlace.clear();
    const auto& season = info ? info->RegattaSeasonConfig() : nullptr;
    const auto& last = top->Last();
    if (season)
      for (size_t i = 0; i < season->RegattaPlaceRewards().size() && i < _tops.size(); ++i) {
        const auto& range = season->RegattaPlaceRewards()[i];
        std::vector<Ref<RegattaWorldTopItem>> items;
        // Places count from 1 and the list from 0. For a range of 4 to 10 with seven clans in the
        // standings, places 4 to 7 take entries 3 to 6, and 8 to 10 are passed over.
        for (int place = range.From(); place <= range.To(); ++place)
          if (place >= 1 && static_cast<size_t>(place) <= last.size())
            items.push_back(last[static_cast<size_t>(place - 1)]);
        _tops[i]->SetData(items, range.Reward());
        // Ranges are recorded even when no clan fills them, so a lookup by place depends on the
        // season's config and not on the standings.
        _panelFromPlace.push_back({range.From(), range.To(), _tops[i]});
      }
    co_await NextFrame(token);
    _loading->SetActive(false);
    _workingState->SetActive(true);
    _buttonWorldTop->Owner()->SetActive(info && info->SeasonRegattaIndex() > 0);
  }

  // Both ends of a range belong to it, and the first match wins. A place outside all ranges gives
  // null, which the callers take as nothing to scroll to and nowhere to fly from.
  Ref<RegattaLeaderPanel> GetPanelForPlace(int place) const {
    for (const auto& entry : _panelFromPlace)
      if (entry.From <= place && place <= entry.To) return entry.Panel;
    return nullptr;
  }

  Task<> ScrollToPanel(int place, CancellationToken token) {
    const auto panel = GetPanelForPlace(place);
    if (!panel || !_scrollRect) co_return;
    co_await ScrollToTarget(_scrollRect, panel->GetRect(), _scrollDuration).WithToken(token);
  }

  // The reward is granted and recorded as taken in one go; the pieces fly from the panel of the clan's place.
  Task<> GiveRewards(int place, ConsumableInfo reward) {
    const Ref<RegattaTabsLeaderboard> self(this);
    // The grant is awaited before the panel is looked up, so a missing panel or item config costs
    // the flight and not the reward.
    co_await Model()->RegattaProvider->TakeSeasonReward(reward);
    const auto panel = GetPanelForPlace(place);
    if (!panel || !reward.ItemConsumableConfig) co_return;
    EffectUtility::CreateDefaultConsumableEffectsOverlay(
        panel->RewardEmitter(), {New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count)}, 0, 0.15f);
    // OnCreateElement hides the tabs popup once this returns, so the wait gives the pieces time to
    // fly. With no flight there is no wait.
    co_await Delay(FromSeconds(_rewardsFlyDuration), Token());
  }

  void OnClickWorldTop() {
    ShowRegattaWorldTopPopupCommand().Execute().Forget();
    HideElementCommand(Model()->TabModel).Execute().Forget();
  }

  struct PlaceRange {
    int From = 0;
    int To = 0;
    Ref<RegattaLeaderPanel> Panel;
  };

  Ref<Button> _buttonWorldTop;
  Ref<SceneObject> _loading;
  Ref<SceneObject> _workingState;
  Ref<RegattaLeaderPanel> _lastLeaders;
  std::vector<Ref<RegattaLeaderPanel>> _tops;
  Ref<RegattaLeaderBoardShip> _ship;
  int32_t _worldTopCount = 3;
  Ref<ScrollRect> _scrollRect;
  float _scrollDuration = 1;
  float _rewardsFlyDuration = 2;
  std::vector<PlaceRange> _panelFromPlace;

  STORED(RegattaTabsLeaderboard, BaseUiElement, _buttonWorldTop, _loading, _workingState, _lastLeaders, _tops, _ship,
         _worldTopCount, _scrollRect, _scrollDuration, _rewardsFlyDuration);
};

// Clans come first and the reward second, so a panel without a reward still lists its clans. Null
// entries are dropped. The count is shown even when the reward has no config; the tooltip needs
// both a config and an icon.
void RegattaLeaderPanel::SetData(const std::vector<Ref<RegattaWorldTopItem>>& items,
                                 const Ref<IConsumableAttachment>& reward) {
  std::vector<Ref<RegattaWorldTopPopupItemModel>> models;
  for (const auto& item : items) {
    if (!item) continue;
    const auto model = New<RegattaWorldTopPopupItemModel>();
    model->TopItem = item;
    model->ShowChanges = true;
    models.push_back(model);
  }
  _listTarget->SetData(_itemTemplate, models);
  if (_rewardContainer) _rewardContainer->SetActive(reward != nullptr);
  if (!reward) return;
  if (_textRewardCount) _textRewardCount->SetText(Format("{0}", reward->Count()));
  const auto config = reward->GetConsumableConfig();
  if (!config || !_rewardIcon) return;
  const auto tooltip = New<ConsumableTooltipModel>();
  tooltip->TargetRectTransform = _rewardIcon->GetRect();
  // The texts are found by the consumable's uid: a uid of "rope" would give "consumable.rope.name"
  // and "consumable.rope.desc".
  tooltip->Title = "consumable." + config->Uid() + ".name";
  tooltip->Description = "consumable." + config->Uid() + ".desc";
  if (_rewardContainer)
    tooltip->ObserverComponents = _rewardContainer->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  // Data may be set more than once, so the earlier presenter is disposed before its field is
  // overwritten.
  if (_tooltipPresenter) _tooltipPresenter->Dispose();
  _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip);
}

REGISTER_STORED(RegattaLeaderPanel);
REGISTER_STORED(RegattaLeaderBoardShip);
REGISTER_STORED(RegattaTabsLeaderboard);

}  // namespace Tidewell
