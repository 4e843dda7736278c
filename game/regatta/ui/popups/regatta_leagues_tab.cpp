/*
 * Draws the ladder of leagues with the clan's ship and, after a regatta, plays the move to the new
 * league. Creation settles which league to mark, waits a frame for the layout and fills the
 * entries. In the end sequence it then opens the league change popup, whose close action starts
 * PlayAnimations: the ship sails, and the season reward is looked up. If there is one, the tabs
 * are switched to the leaderboard, which hands it out; if not, the popup is unlocked here.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/popups/regatta_end_popup_models.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/social/clans/clan_codes.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/graphic_material.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// One league of the ladder: its title, task limit and buoys; the look of the clan's league.
struct LeagueItem {
  int32_t Uid = 0;
  Ref<TextTarget> _title;
  Ref<TextTarget> _taskCount;
  Ref<TextTarget> _chestCount;
  Ref<SceneObject> _selected;
  Ref<SceneObject> _idle;

  // Where the ship stops for this league.
  float X() const { return _idle ? _idle->Position().X : 0; }
  void SetState(bool selected) const {
    if (_selected) _selected->SetActive(selected);
    if (_idle) _idle->SetActive(!selected);
  }
  void SetFontMaterial(const GraphicMaterial& material) const {
    for (const auto& text : {_taskCount, _chestCount})
      if (text) text->SetMaterial(material);
  }
  void SetTexts(int32_t tasks, int32_t chests) const {
    if (_taskCount) _taskCount->SetText(Format("{0}", tasks));
    if (_chestCount) _chestCount->SetText(Format("{0}", chests));
    if (_title) _title->SetLocalizationKey(Format("popup.leagues.league{0}", Uid));
  }

  STORED_RECORD(Uid, _title, _taskCount, _chestCount, _selected, _idle);
};

// The ladder of leagues with the clan's ship over its league; at the end of a regatta, the move to the next one.
class RegattaTabLeagues final : public BaseUiElement<RegattaTabLeaguesModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const auto& provider = Model()->RegattaProvider;
    const auto regatta = provider->GetRegatta();
    const auto boat = provider->GetSelfRegattaBoat();
    // No boat gives -1, which SetColor turns into the skeleton's first skin.
    const int colour = boat ? ClanLogo::Decode(boat->Logo()).ColourIndex : -1;
    _league = regatta ? regatta->League() : 1;
    if (_ship) _shipSkeletonGraphic = _ship->Owner()->GetComponentInChildren<SkeletonGraphic>();
    SetColor(colour);
    const auto info = provider->GetCurrentRegattaInfo();
    const auto& leagues = provider->Config()->RegattaLeagueConfigs();
    // Once the regatta has expired, a tab opened outside the end sequence marks the league the
    // clan is moving to. The clamp keeps it on the ladder: with five leagues, a result of 6
    // becomes 5 and 0 becomes 1. In the end sequence _league stays the old one, since the ship has
    // yet to sail from it.
    if (!Model()->TabModel->PlayRegattaEndAnimations && info && info->IsExpired() && boat)
      _league = std::clamp(RegattaExtension::CalculateNextLeague(boat, info, leagues, _league), 1,
                           std::max(1, static_cast<int32_t>(leagues.size())));
    // The ladder is laid out in the frame after the tab is made: the ship goes to its league from then.
    co_await NextFrame(Token());
    UpdateLeagues();
    if (!Model()->TabModel->PlayRegattaEndAnimations) co_return;
    const auto change = New<RegattaChangeLeagueModel>();
    change->OldLeague = _league;
    change->NewLeague = Model()->NewLeague;
    change->CloseAction = Bind(this, [this] { PlayAnimations(Token()).Forget(); });
    ShowElementCommand(change, true, provider->AssetsConfig()->ChangeLeaguePopup()).Execute().Forget();
  }

  void SetColor(int colorIndex) const {
    if (!Alive(_shipSkeletonGraphic) || !_shipSkeletonGraphic->GetSkeleton()) return;
    if (colorIndex == -1) {
      const auto skins = _shipSkeletonGraphic->Data()->SkinNames();
      if (!skins.empty()) _shipSkeletonGraphic->GetSkeleton()->SetSkin(skins.front());
      return;
    }
    // An index beyond the configured names changes nothing, so the skin set before stays.
    const auto& names = Model()->RegattaProvider->AssetsConfig()->ShipColorNames();
    if (colorIndex >= 0 && colorIndex < static_cast<int>(names.size()))
      _shipSkeletonGraphic->GetSkeleton()->SetSkin(names[static_cast<size_t>(colorIndex)]);
  }

  const LeagueItem* Entry(int32_t uid) const {
    const auto found = std::ranges::find(_leagueItems, uid, &LeagueItem::Uid);
    return found == _leagueItems.end() ? nullptr : &*found;
  }

  void UpdateLeagues() {
    for (const auto& config : Model()->RegattaProvider->Config()->RegattaLeagueConfigs()) {
      const LeagueItem* item = Entry(config.Uid());
      // A configured league without an entry on the tab is logged and skipped, and the others are
      // still filled.
      if (!item) {
        Log::Error(Format("[Regatta] league {0} has no entry on the leagues tab", config.Uid()));
        continue;
      }
      if (item->Uid == _league) {
        SetCurrentLeague(*item);
      } else {
        item->SetState(false);
        item->SetFontMaterial(_fontUnSelected);
      }
      item->SetTexts(config.TasksLimit(), config.Checkpoints());
    }
  }

  void SetCurrentLeague(const LeagueItem& item) {
    item.SetState(true);
    item.SetFontMaterial(_fontSelected);
    // A copy is kept for MoveShip to unmark later; its references point to the same scene objects
    // as the entry. The ship changes X alone, keeping its height and depth.
    _currentLeagueItem = item;
    if (!_ship) return;
    const Vector3 at = _ship->Owner()->Position();
    _ship->Owner()->SetPosition({item.X(), at.Y, at.Z});
  }

  Task<> PlayAnimations(CancellationToken token) {
    const Ref<RegattaTabLeagues> self(this);
    // A new league without an entry skips the sailing, but the sequence still goes on to the
    // season reward, where the popup is unlocked or handed on.
    if (const LeagueItem* target = Entry(Model()->NewLeague)) co_await MoveShip(*target, token);
    co_await TryGiveLeaderBoardRewards();
  }

  // Each frame covers a share of the gap that is left, so the ship slows as it nears: with a gap
  // of 10, speed 1 and a frame of 0.02 seconds it moves 0.2, then 0.196. Such steps keep leaving a
  // remainder, so _moveThreshold ends the loop. The clamp to 1 stops a long frame from
  // overshooting. The ship is checked again after each wait, as it may be destroyed meanwhile.
  Task<> MoveShip(LeagueItem target, CancellationToken token) {
    const Ref<RegattaTabLeagues> self(this);
    co_await Delay(FromSeconds(_animationDelay), token);
    if (!Alive(_ship)) co_return;
    while (true) {
      const Vector3 at = _ship->Owner()->Position();
      if (std::abs(at.X - target.X()) <= _moveThreshold) {
        // The old entry is unmarked before the target is marked. When the clan stays in its league
        // both are the same entry, and the other order would leave it unmarked.
        if (_currentLeagueItem) {
          _currentLeagueItem->SetState(false);
          _currentLeagueItem->SetFontMaterial(_fontUnSelected);
        }
        target.SetState(true);
        target.SetFontMaterial(_fontSelected);
        co_return;
      }
      const float step = std::clamp(Time::DeltaTime() * _shipSpeed, 0.0f, 1.0f);
      _ship->Owner()->SetPosition({at.X + (target.X() - at.X) * step, at.Y, at.Z});
      co_await NextFrame(token);
      if (!Alive(_ship)) co_return;
    }
  }

  // The end sequence goes on to the leaderboard's hand-out; without a season reward after all, or when it cannot be
  // looked up, it ends here, and the popup is let go of its locker.
  Task<> TryGiveLeaderBoardRewards() {
    const Ref<RegattaTabLeagues> self(this);
    const auto tabs = Model()->TabModel;
    std::optional<ConsumableInfo> reward;
    try {
      reward = (co_await Model()->RegattaProvider->GetSeasonRewards()).Reward;
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    if (!reward) {
      if (Model()->UnlockTabsPopup) Model()->UnlockTabsPopup();
      co_return;
    }
    // The popup is not unlocked on this path: the leaderboard tab ends the sequence, by hiding the
    // popup or by unlocking it.
    tabs->State = RegattaTabsState::Leaderboard;
    tabs->UpdateModel();
  }

  Task<> OnDestroyElement() override {
    // The ship is hidden before the base teardown is awaited, so it is not on show while that
    // runs.
    if (_ship) _ship->Owner()->SetActive(false);
    co_await BaseUiElement::OnDestroyElement();
  }

  std::vector<LeagueItem> _leagueItems;
  Ref<RectTransform> _ship;
  float _animationDelay = 1;
  float _shipSpeed = 1;
  float _moveThreshold = 0.1f;
  GraphicMaterial _fontSelected{.Tint = Color::FromHex("#ffffff"), .IsGrey = false};
  GraphicMaterial _fontUnSelected;

  int32_t _league = 1;
  std::optional<LeagueItem> _currentLeagueItem;
  Ref<SkeletonGraphic> _shipSkeletonGraphic;

  STORED(RegattaTabLeagues, BaseUiElement, _leagueItems, _ship, _animationDelay, _shipSpeed, _moveThreshold,
         _fontSelected, _fontUnSelected);
};

REGISTER_STORED(RegattaTabLeagues);

}  // namespace Tidewell
