/*
 * Shows the race as a scrolling track with a line per boat, from loading the regatta's status to
 * the popup that fits its end. The popup waits for the provider's answer, sizes the track from the
 * buoys' scores and the leader's, then hands the lines their models; a line builds its buoys or
 * scenery and slides its boat from the score it had before to the new one. The lines share the
 * popup's scroll view, whose scroll event places boat, badge and score plate anew. After loading,
 * the popup decides between the plain race, a waiting notice, rewards and failure.
 */
#include <algorithm>

#include "base/containers/stable_sort.h"
#include "base/text/format.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "engine/tween/tweens.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/input/pointer/pointer_components.h"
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
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/regatta/ui/regatta_race_line_rules.h"
#include "game/regatta/ui/regatta_ship_session_storage.h"
#include "game/social/clans/clan_codes.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/emblem_click.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/animations/tween_ui_animations.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

namespace {

// The ships popup's place to show a notice when the race cannot be loaded: over the yacht club.
void ShowLoadingErrorNotice() {
  // The text stands at the view of the yacht club's active state. Without an items provider, a
  // club or an active state there is no place for it, and the function returns silently.
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!items) return;
  const auto clubs = items->TryGetLocationItems(ShowRegattaShipPopupCommand::REGATTA_HOUSE_ID);
  if (clubs.empty() || !clubs.front() || !clubs.front()->ActiveState()) return;
  ShowFlyingTextCommand(clubs.front()->ActiveState()->View(), "notification.quest_daily_gift_boat", true, {})
      .Execute()
      .Forget();
}

}  // namespace

// One buoy of the own boat's line: the score to pass, a closed chest or a tick, and the card that flies to the chest
// when the boat sails past.
struct RegattaPointModel final : virtual Object {
  // The score this buoy stands for, as printed on it; AnimateBoat compares it with the start and
  // the goal of the boat's trip.
  int32_t Scope = 0;
  bool IsComplete = false;
  // Where the card flies to; when null, the card fades where it is.
  Ref<RectTransform> ChestButton;
  // Set by PlayAnimation and not cleared again, so the check that AnimateBoat makes each frame
  // near the buoy starts the flight once.
  bool PlayingAnimation = false;
};

class RegattaPoint final : public Component {
public:
  Ref<RegattaPointModel> Model;

  // The model's IsComplete has to be right before this call, since it picks the tooltip. A passed
  // buoy explains itself through the layout presenter; one still ahead gets the delayed presenter,
  // because its click already opens the reward cards through OnClick.
  void Start(Ref<RegattaPointModel> model) {
    Model = std::move(model);
    _scope->SetText(Format("{0}", Model->Scope));
    ShowStatus();
    _clicks = _button->OnClick.Subscribe(this, &RegattaPoint::OnClick);
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    if (Model->IsComplete) {
      tooltip->DescriptionKey = [] { return std::string("regatta.bouy_achieved"); };
      _completePresenter = New<LayoutTooltipPresenter>(tooltip);
    } else {
      tooltip->DescriptionKey = [] { return std::string("regatta_main.interseason.bui_tooltip"); };
      _closePresenter = New<DelayedShowTooltipPresenter>(tooltip);
    }
  }

  // A passed buoy ignores the click and leaves it to the tooltip. The null model matters: taking
  // the cards from here leaves the race view open, unlike the chest button, which hands over the
  // popup's model.
  void OnClick() {
    if (Model->IsComplete) return;
    ShowRegattaChestPopupCommand{nullptr}.Execute().Forget();
  }

  // Puts the closed chest back on a buoy that the new score has already reached, so that the tick
  // can appear when the boat gets there. AnimateBoat calls it before the boat sets off.
  void LockPoint() {
    Model->IsComplete = false;
    ShowStatus();
  }

  // The tick replaces the chest at once, while the card starts at the buoy as a separate image.
  // Its move and its fade both last 2, so it has vanished by the time it arrives at the chest
  // button.
  void PlayAnimation() {
    Model->PlayingAnimation = true;
    _flyObject->Owner()->SetPosition(Owner()->Position());
    Model->IsComplete = true;
    ShowStatus();
    SetActive(_flyObject, true);
    Tweens::Fade(Ref<Graphic>(_flyObject), 0, 2);
    if (!Model->ChestButton) return;
    const Ref<SceneObject> fly = _flyObject->Owner();
    // The popup may close while the card is in flight, so the callback holds the card's object
    // instead of `this` and touches it only while it is alive.
    Tweens::Move(fly, Model->ChestButton->Owner()->Position(), 2)->OnComplete([fly] {
      if (Alive(fly)) fly->SetActive(false);
    });
  }

private:
  void ShowStatus() {
    SetActive(_complete, Model->IsComplete);
    SetActive(_chest, !Model->IsComplete);
  }

  // Releases what Start set up. The exchange empties each member before Dispose runs, so a second
  // disable finds null and disposes nothing twice. Enabling the object does not bring the click
  // and the tooltip back; Start does.
  void OnDisable() override {
    _clicks = {};
    if (_completePresenter) std::exchange(_completePresenter, nullptr)->Dispose();
    if (_closePresenter) std::exchange(_closePresenter, nullptr)->Dispose();
  }

  Ref<SceneObject> _complete;
  Ref<SceneObject> _chest;
  Ref<TextTarget> _scope;
  Ref<Button> _button;
  Ref<Image> _flyObject;
  Ref<LayoutTooltipPresenter> _completePresenter;
  Ref<DelayedShowTooltipPresenter> _closePresenter;
  Subscription _clicks;

  STORED(RegattaPoint, Component, _complete, _chest, _scope, _button, _flyObject);
};

// A cloud that now and then drifts across a race line, right to left.
class RegattaCloud final : public SimpleUiElement {
public:
  // How far beyond the ends of the line a cloud starts and vanishes, in the line's local units.
  static constexpr int OUT_SCREEN_PIXELS = 500;
  static constexpr int MIN_DELAY = 10;
  static constexpr int MAX_DELAY = 20;

  // `anchor` sets the left end of the drift and `maxDistance` the right one. The loop runs until
  // the element's token is cancelled, or ends at once if there is no skeleton data to draw.
  void Run(Ref<RectTransform> anchor, int maxDistance) {
    _anchor = std::move(anchor);
    _maxDistance = maxDistance;
    Loop(Token()).Forget();
  }

private:
  // The pause of 10 to 20 seconds follows every cycle, also one in which no cloud came. Just the
  // first cycle may start a cloud somewhere along the line instead of beyond its right end, and
  // that chance is gone after it even if no cloud was drawn.
  Task<> Loop(CancellationToken token) {
    const Ref<RegattaCloud> self(this);
    co_await NextFrame(token);
    if (!_cloud || !_cloud->Data()) co_return;
    _skins = _cloud->Data()->SkinNames();
    while (!token.IsCancelled()) {
      co_await Cycle(_firstStart, token);
      co_await Delay(std::chrono::seconds(RandomInRange(MIN_DELAY, MAX_DELAY)), token);
      _firstStart = false;
    }
  }

  Task<> Cycle(bool firstStart, CancellationToken token) {
    // With a density of 25 about one cycle in four shows a cloud; 0 shows none.
    if (RandomInRange(0, 100) >= _cloudDensity || !_cloud) co_return;
    SetActive(_cloud, true);
    if (!_skins.empty() && _cloud->GetSkeleton()) _cloud->GetSkeleton()->SetSkin(_skins[RandomIndex(_skins.size())]);
    float x = firstStart ? static_cast<float>(RandomInRange(0, std::max(1, _maxDistance)))
                         : static_cast<float>(_maxDistance + OUT_SCREEN_PIXELS);
    Owner()->SetLocalPosition({x, _cloudOffset, 0});
    // A value between the two speeds: a draw of 500 with 30 and 50 gives 40 units a second. On a
    // track 2700 wide the cloud starts at 3200, and with the anchor at 100 it vanishes at -400, so
    // it drifts for 3600 / 40 = 90 seconds.
    const float speed =
        _cloudMinSpeed + static_cast<float>(RandomInRange(0, 1000)) / 1000.0f * (_cloudMaxSpeed - _cloudMinSpeed);
    const float leftEnd = (_anchor ? _anchor->Owner()->LocalPosition().X : 0) - OUT_SCREEN_PIXELS;
    while (true) {
      co_await NextFrame(token);
      if (!Alive(_cloud)) co_return;
      if (Owner()->LocalPosition().X < leftEnd) co_return SetActive(_cloud, false);
      x -= speed * Time::DeltaTime();
      Owner()->SetLocalPosition({x, _cloudOffset, 0});
    }
  }

  int32_t _cloudDensity = 25;
  float _cloudMinSpeed = 30;
  float _cloudMaxSpeed = 50;
  float _cloudOffset = 30;
  Ref<SkeletonGraphic> _cloud;

  Ref<RectTransform> _anchor;
  int _maxDistance = 0;
  std::vector<std::string> _skins;
  bool _firstStart = true;

  STORED(RegattaCloud, SimpleUiElement, _cloudDensity, _cloudMinSpeed, _cloudMaxSpeed, _cloudOffset, _cloud);
};

// The score plate that follows a boat; it flips to the boat's left side once the boat has sailed far enough.
class RegattaLineScoreUI final : public Component {
public:
  // Both sides get the number, so SetLeftMode can flip between them without writing it again.
  void SetScore(int32_t score) const {
    _leftText->SetText(Format("{0}", score));
    _rightText->SetText(Format("{0}", score));
  }
  void SetGoldColor(bool gold) const {
    SetActive(_leftGoldPanel, gold);
    SetActive(_rightGoldPanel, gold);
    SetActive(_leftLightPanel, !gold);
    SetActive(_rightLightPanel, !gold);
  }
  void SetLeftMode(bool left) const {
    SetActive(_leftPanel, left);
    SetActive(_rightPanel, !left);
  }

private:
  Ref<SceneObject> _leftPanel;
  Ref<SceneObject> _leftLightPanel;
  Ref<SceneObject> _leftGoldPanel;
  Ref<TextTarget> _leftText;
  Ref<SceneObject> _rightPanel;
  Ref<SceneObject> _rightLightPanel;
  Ref<SceneObject> _rightGoldPanel;
  Ref<TextTarget> _rightText;

  STORED(RegattaLineScoreUI, Component, _leftPanel, _leftLightPanel, _leftGoldPanel, _leftText, _rightPanel,
         _rightLightPanel, _rightGoldPanel, _rightText);
};

// A line's badge: the clan's emblem, which opens the clan, and its place, which explains the league arrow.
class RegattaLineClanInfo final : public Component {
public:
  // Filled in by the line's UpdateElement. The click handler reads it at the moment of the tap, so
  // it may be set after the badge was enabled.
  int64_t ClanID = 0;

private:
  // Paired with OnDisable: the line switches its badge on and off, and each enabling makes a fresh
  // subscription and tooltip in place of those dropped at the last disabling.
  void OnEnable() override {
    _clicks =
        _clanIcon->OnClick.Subscribe(this, [this] { OpenClanOfEmblem(ClanID, true, _clanIcon->Owner()->Position()); });
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = _place->GetRect();
    // A tap on the place, which holds the league arrow, opens it.
    tooltip->ObserverComponents = _place->Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    tooltip->DescriptionKey = [] { return std::string("regatta.league_indicator.tooltip1"); };
    _placePresenter = New<LayoutTooltipPresenter>(tooltip);
  }

  void OnDisable() override {
    _clicks = {};
    if (_placePresenter) std::exchange(_placePresenter, nullptr)->Dispose();
  }

  Ref<Button> _clanIcon;
  Ref<Button> _place;
  Ref<LayoutTooltipPresenter> _placePresenter;
  Subscription _clicks;

  STORED(RegattaLineClanInfo, Component, _clanIcon, _place);
};

// What one race line shows: a boat, its clan, its place and score, for the player's own boat the buoys, and for the
// others scenery.
struct RegattaLineUIModel final : BaseUiElementModel {
  // Templates to clone; the entries of LineDecorData name them by their index in this list.
  std::vector<Ref<RectTransform>> Decorations;
  bool IsMy = false;
  int32_t Score = 0;
  // Counts from 1, so the medal of place 1 is Medals[0].
  int32_t Place = 1;
  uint32_t ClanLogo = 0;
  int64_t ClanId = 0;
  Ref<RectTransform> ClanInfoAnchor;
  // False for a line without a boat: badge, boat and score plate are hidden, while scenery and
  // cloud still run.
  bool Active = false;
  // A MaxDistance of 0 means that the scatter is still to be generated; PlaceDecorations does it
  // once per model.
  RegattaLineDecorData LineDecorData;
  // The scores of the regatta's buoys, in the order of its checkpoints.
  std::vector<int32_t> Points;
  int32_t DecorationSpacing = 900;
  float PointSpacing = 1000;
  std::vector<Ref<Sprite>> Medals;
  // The width of the whole track, not of the screen; the cloud's start and the reach of the
  // scenery are taken from it.
  int32_t ScreenLenght = 0;
  Ref<ScrollRect> ScrollRoot;
  // Limits how many of Points get a buoy; when empty, the number of Points counts instead.
  std::optional<RegattaLeagueConfig> LeagueConfig;
  int32_t CurrentLeague = 1;
  // How many buoy scores the boat has reached, an exact hit included; it feeds the league
  // forecast.
  int32_t PointsCompleted = 0;
  Ref<RectTransform> ChestButton;
  Ref<RectTransform> TokenAnchor;
};

// One race line. SetModel starts tasks that work on the same boat: UpdateElement places it,
// AnimateBoat moves it while `_isAnimPlay` is set, and ScrollUpdate hangs badge and score plate on
// wherever the boat is now. The coroutines hold a Ref to the line in `self`, so that it outlives
// their waits.
class RegattaLineUI final : public BaseUiElement<RegattaLineUIModel> {
public:
  // How near, in track units, a sailing boat must come to a buoy for its chest to open.
  static constexpr float POINT_OPEN_THRESHOLD = 50;
  static constexpr int FLY_ANIMATION_DELAY = 1;

  using BaseUiElement::SetModel;
  void SetModel(Ref<RegattaLineUIModel> model) {
    SetAndUpdateModel(model);
    UpdateElement(Token()).Forget();
  }

  // Turns a score into a local X on the track. Anchor, spacing and buoy count are the ones that
  // BuildPoints lays the buoys out with; change one side alone and boat and buoys no longer match.
  float BoatX(int32_t score) const {
    const auto& model = *Model();
    const auto checkpoints =
        model.LeagueConfig ? model.LeagueConfig->Checkpoints() : static_cast<int32_t>(model.Points.size());
    return RegattaBoatPosition(model.Points, checkpoints, _shipAncor->Owner()->LocalPosition().X, model.PointSpacing,
                               score);
  }

private:
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _regattaProvider = Session::Provider::TryGet<IRegattaProvider>();
    if (_buttonScrollTarget)
      EngineEvents() += _buttonScrollTarget->OnClick.Subscribe(this, [this] { ScrollToShip(Token()).Forget(); });
  }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    SetActive(_ship, false);
    SetActive(_decorationContainer, false);
  }

  // The order matters. Activate shows the boat, then ScrollUpdate puts it at the place of its
  // score and may hide it behind the badge; the other way round, Activate would show it again.
  // CenterOnBoat comes last because it reads the position that ScrollUpdate wrote.
  Task<> UpdateElement(CancellationToken token) {
    const Ref<RegattaLineUI> self(this);
    co_await NextFrame(token);
    const auto& model = *Model();
    SetActive(_selectedBg, model.IsMy);
    _labelScope->SetGoldColor(model.IsMy);
    Activate(model.Active);
    _clanInfo->ClanID = model.ClanId;
    if (model.IsMy)
      BuildPoints(token).Forget();
    else
      PlaceDecorations(token).Forget();
    if (_cloud) _cloud->Run(_shipAncor, model.ScreenLenght);
    ScrollUpdate();
    // What comes back is taken as the score the boat had before. A difference from the new score
    // starts the sailing; an equal one leaves the boat where ScrollUpdate put it.
    _oldScore = RegattaShipSessionStorage::UpdateBoatLastScore(model.ClanId, model.Score);
    if (model.Active && _oldScore != model.Score) AnimateBoat(token).Forget();
    if (model.IsMy) CenterOnBoat();
  }

  void Activate(bool active) {
    const auto& model = *Model();
    SetActive(_clanInfo, active);
    SetActive(_ship, active);
    SetActive(_labelScope, active);
    if (!active) return;
    UpdatePrediction();
    // With three medals, places 1 to 3 take Medals[0] to Medals[2], and place 4 shows its number
    // instead.
    const bool medal = model.Place >= 1 && model.Place <= static_cast<int>(model.Medals.size());
    SetActive(_placeImage, medal);
    SetActive(_placeText, !medal);
    if (medal)
      _placeImage->SetSprite(model.Medals[static_cast<size_t>(model.Place - 1)]);
    else
      _placeText->SetText(Format("{0}", model.Place));
    const ClanLogo logo = ClanLogo::Decode(model.ClanLogo);
    if (_clanIcon) _clanIcon->SetLogo(logo);
    if (model.ScrollRoot)
      _scrolls = model.ScrollRoot->OnValueChanged.Subscribe(this, [this](Vector2) { ScrollUpdate(); });
    ColorBoat(logo.ColourIndex);
  }

  void ColorBoat(int colorIndex) const {
    if (!_shipSkeletonGraphic || !_shipSkeletonGraphic->GetSkeleton()) return;
    const auto& names = _regattaProvider->AssetsConfig()->ShipColorNames();
    // -1 asks for the first skin of the skeleton itself instead of a named colour. Other negative
    // values are turned away below, before the index is cast to an unsigned type.
    if (colorIndex == -1) {
      const auto skins = _shipSkeletonGraphic->Data()->SkinNames();
      if (!skins.empty()) _shipSkeletonGraphic->GetSkeleton()->SetSkin(skins.front());
      return;
    }
    // Another clan's colour comes from its players' games: one beyond the list keeps the template's skin.
    if (colorIndex < 0 || colorIndex >= static_cast<int>(names.size())) return;
    _shipSkeletonGraphic->GetSkeleton()->SetSkin(names[static_cast<size_t>(colorIndex)]);
  }

  // League, buoys reached and place decide the forecast together; at most one of the three marks
  // is shown.
  void UpdatePrediction() const {
    const LeaguePredict predict = PredictLeague(Model()->CurrentLeague, Model()->PointsCompleted, Model()->Place);
    SetActive(_clanPosStay, predict == LeaguePredict::Stay);
    SetActive(_clanPosDown, predict == LeaguePredict::Down);
    SetActive(_clanPosUp, predict == LeaguePredict::Up);
  }

  // Runs on scroll events and on the steps of the boat's animation, so repeating it must do no
  // harm. The boat is placed from its score first, then the badge is pinned to its anchor's X at
  // the boat's height, and last the plate is set from both. While AnimateBoat sails, the boat's
  // position is left alone.
  void ScrollUpdate() {
    if (!Model() || !Model()->Active || !Alive(_ship)) return;
    const float y = _shipAncor->Owner()->LocalPosition().Y;
    if (!_isAnimPlay) {
      _shipPosition = {BoatX(Model()->Score), y};
      _ship->Owner()->SetLocalPosition({_shipPosition.X, y, 0});
    }
    const Vector3 boat = _ship->Owner()->Position();
    if (Model()->ClanInfoAnchor) {
      const Vector3 anchor = Model()->ClanInfoAnchor->Owner()->Position();
      _clanInfo->Owner()->SetPosition({anchor.X, boat.Y, anchor.Z});
    }
    const Ref<SceneObject> label = _labelScope->Owner();
    const Vector3 shipLocal = _ship->Owner()->LocalPosition();
    label->SetLocalPosition({shipLocal.X + _labelScopeOffset.X, shipLocal.Y + _labelScopeOffset.Y, 0});
    // A boat left behind under the badge, as when the view follows a leader far ahead, stays hidden behind it, and
    // its score stands just beside the badge, never under it.
    const Vector3 badge = _clanInfo->Owner()->Position();
    const float badgeEnd = _clanInfo->Owner()->GetRect()->WorldRect().Max().X;
    SetActive(_ship, _ship->Owner()->GetRect()->WorldRect().Center().X >= badgeEnd);
    if (boat.X < badge.X) label->SetPosition(badge);
    // With the badge ending at 300 and the plate starting at 250, the plate moves 50 to the right.
    // The right anchor is applied after this, so it wins where both limits bind.
    if (const float under = badgeEnd - label->GetRect()->WorldRect().X; under > 0) {
      const Vector3 at = label->Position();
      label->SetPosition({at.X + under, at.Y, at.Z});
    }
    if (_labelScopeRightAnchor && label->Position().X > _labelScopeRightAnchor->Owner()->Position().X) {
      const Vector3 at = label->Position();
      label->SetPosition({_labelScopeRightAnchor->Owner()->Position().X, at.Y, 0});
    }
    // Measured from the badge in local space: with the badge at 100, a boat beyond 500 carries its
    // plate on the left.
    _labelScope->SetLeftMode(shipLocal.X > _clanInfo->Owner()->LocalPosition().X + 400);
    _labelScope->SetScore(Model()->Score);
  }

  // The content's X runs from 0 at the start of the track down to the viewport's width minus its
  // own at the end. With a viewport of 1000, a track of 3600 and the boat at 1500, x is 500 - 1500
  // = -1000; a boat at 200 would give 300 and is held to 0.
  void CenterOnBoat() const {
    const auto& scroll = Model()->ScrollRoot;
    if (!scroll || !scroll->Content()) return;
    const float viewport = scroll->Viewport()->Size().X;
    const auto content = scroll->Content();
    const float boat = _ship->Owner()->LocalPosition().X + Owner()->LocalPosition().X;
    // A track narrower than the viewport would make the lower bound positive and so greater than
    // the upper one, which std::clamp does not allow. The min turns it into 0, and the content
    // stays at its start.
    const float lowest = std::min(0.0f, viewport - content->Size().X);
    const float x = std::clamp(viewport / 2 - boat, lowest, 0.0f);
    content->SetAnchoredPosition({x, content->AnchoredPosition().Y});
  }

  // Moves the boat by a share of the remaining way per frame, so it slows down towards the goal,
  // and a threshold ends the loop instead of equality. `_isAnimPlay` has to be set before the boat
  // is put back to its start, or the next ScrollUpdate would snap it to the goal.
  Task<> AnimateBoat(CancellationToken token) {
    const Ref<RegattaLineUI> self(this);
    ScrollUpdate();
    co_await NextFrame(token);
    const auto& model = *Model();
    if (model.IsMy) FlyToken(token).Forget();
    _isAnimPlay = true;
    // A long trip is cut short: from 0 to 500 with a limit of 200 the boat starts at 300. A score
    // that fell from 500 to 300 starts at 500, and the boat sails back.
    const int32_t from = std::max(_oldScore, model.Score - _moveMaxDistance);
    const float y = _shipAncor->Owner()->LocalPosition().Y;
    _ship->Owner()->SetLocalPosition({BoatX(from), y, 0});
    _shipPosition = {BoatX(model.Score), y};
    Ref<RegattaPoint> passed;
    float passedX = 0;
    // At most one buoy opens on the trip: the first in track order between start and goal, both
    // included. The list is filled by BuildPoints, which UpdateElement has started before; while
    // it is empty, no chest opens.
    if (model.IsMy)
      for (const auto& point : _regattaPoints)
        if (point && point->Model && point->Model->Scope >= from && point->Model->Scope <= model.Score) {
          passed = point;
          passed->LockPoint();
          passedX = BoatX(point->Model->Scope);
          break;
        }
    while (std::abs(_ship->Owner()->LocalPosition().X - _shipPosition.X) > _moveThreshold) {
      co_await NextFrame(token);
      ScrollUpdate();
      const Vector3 at = _ship->Owner()->LocalPosition();
      // At speed 1 and 20 ms a frame the step is 0.02, or 2 percent of what is left. The clamp to
      // 1 keeps a long frame from carrying the boat past its goal.
      const float step = std::clamp(Time::DeltaTime() * _shipSpeed, 0.0f, 1.0f);
      _ship->Owner()->SetLocalPosition(
          {at.X + (_shipPosition.X - at.X) * step, at.Y + (_shipPosition.Y - at.Y) * step, 0});
      if (passed && !passed->Model->PlayingAnimation &&
          std::abs(_ship->Owner()->LocalPosition().X - passedX) < POINT_OPEN_THRESHOLD)
        passed->PlayAnimation();
    }
    _isAnimPlay = false;
    ScrollUpdate();
  }

  // Shows what the latest finished task brought. The completed task with the greatest DoneTime
  // counts, and a tie keeps the one found first. With none found the icon still flies, and its
  // number keeps the text it had.
  Task<> FlyToken(CancellationToken token) {
    const Ref<RegattaLineUI> self(this);
    Ref<RegattaTask> latest;
    if (const auto boat = _regattaProvider->GetSelfRegattaBoat())
      for (const auto& task : boat->Tasks())
        if (task && task->State() == RegattaTaskState::StateComplete &&
            (!latest || task->DoneTime() > latest->DoneTime()))
          latest = task;
    if (!_flyToken) co_return;
    _flyToken->Owner()->SetPosition(_ship->Owner()->Position());
    co_await Delay(std::chrono::seconds(FLY_ANIMATION_DELAY), token);
    if (!Alive(_ship)) co_return;
    if (latest && _flyTokenCount) _flyTokenCount->SetText(Format("{0}", latest->Tokens()));
    SetActive(_flyToken, true);
    Tweens::Fade(Ref<Graphic>(_flyToken), 0, 2);
    if (const auto count = _flyTokenCount) {
      count->SetAlpha(1);
      // The getter returns a fixed 1 instead of reading the text, so the number fades from full to
      // 0 over the same time as the icon.
      Tweens::To<float>(count, [] { return 1.0f; }, [count](float alpha) { count->SetAlpha(alpha); }, 0, 2);
    }
    if (!Model()->TokenAnchor) co_return;
    const Ref<SceneObject> fly = _flyToken->Owner();
    Tweens::Move(fly, Model()->TokenAnchor->Owner()->Position(), 2)->OnComplete([fly] {
      if (Alive(fly)) fly->SetActive(false);
    });
  }

  // Aims at the same target as CenterOnBoat but eases there, at a rate of twice the remaining way
  // per second, and stops within 100 units of it. `last` is read back after the move: a different
  // position at the next frame means that something else has scrolled the track, and the easing
  // yields.
  Task<> ScrollToShip(CancellationToken token) {
    const Ref<RegattaLineUI> self(this);
    const auto& scroll = Model()->ScrollRoot;
    if (!scroll || !scroll->Content()) co_return;
    const auto content = scroll->Content();
    const float viewport = scroll->Viewport()->Size().X;
    const float boat = _ship->Owner()->LocalPosition().X + Owner()->LocalPosition().X;
    const float target = std::clamp(viewport / 2 - boat, std::min(0.0f, viewport - content->Size().X), 0.0f);
    float last = content->AnchoredPosition().X;
    while (std::abs(content->AnchoredPosition().X - target) > 100) {
      const float x = content->AnchoredPosition().X;
      if (x != last) co_return;  // The player took over.
      const float step = std::clamp(2 * Time::DeltaTime(), 0.0f, 1.0f);
      content->SetAnchoredPosition({x + (target - x) * step, content->AnchoredPosition().Y});
      last = content->AnchoredPosition().X;
      co_await NextFrame(token);
    }
  }

  // Other boats sail past islets, rocks and birds, a different scatter on every line, with gaps between.
  Task<> PlaceDecorations(CancellationToken token) {
    const Ref<RegattaLineUI> self(this);
    const Ref<RegattaLineUIModel> model = Model();
    // The scatter reaches 1000 beyond the track's width and is kept in the model, so the same
    // model gives the same scenery again.
    if (model->LineDecorData.MaxDistance == 0) {
      model->LineDecorData.MaxDistance = model->ScreenLenght + 1000;
      co_await NextFrame(token);
      GenerateRegattaLineDecorations(model->LineDecorData, _shipAncor->Owner()->LocalPosition().X,
                                     model->DecorationSpacing, static_cast<int32_t>(model->Decorations.size()));
    }
    // One entry per frame spreads the cost of cloning. An index outside the templates, or an empty
    // template, is passed over.
    for (const auto& [x, id] : model->LineDecorData.Data) {
      co_await NextFrame(token);
      if (id < 0 || static_cast<size_t>(id) >= model->Decorations.size() || !model->Decorations[id]) continue;
      const auto object = model->Decorations[static_cast<size_t>(id)]->Owner()->Instantiate(Owner());
      object->SetActive(true);
      // On the lane of the boat, wherever the line's own origin lies.
      object->SetLocalPosition({x, _shipAncor->Owner()->LocalPosition().Y, 0});
      object->SetParent(_decorationContainer);
    }
  }

  // The buoys stand one spacing apart, the first one spacing beyond the anchor: with the anchor at
  // 100 and a spacing of 800 they lie at 900, 1700 and 2500. With five scores and a league of
  // three checkpoints the loop stops after the third.
  Task<> BuildPoints(CancellationToken token) {
    const Ref<RegattaLineUI> self(this);
    co_await NextFrame(token);
    _regattaPoints.clear();
    const auto& model = *Model();
    const int checkpoints =
        model.LeagueConfig ? model.LeagueConfig->Checkpoints() : static_cast<int>(model.Points.size());
    float x = _shipAncor->Owner()->LocalPosition().X;
    for (size_t j = 0; j < model.Points.size(); ++j) {
      const auto pointModel = New<RegattaPointModel>();
      pointModel->Scope = model.Points[j];
      pointModel->IsComplete = model.Points[j] < model.Score;
      pointModel->ChestButton = model.ChestButton;
      x += model.PointSpacing;
      // Placed in the line's own space, where the boat's anchor lies, then handed to the decorations.
      const auto object = _pointPref->Owner()->Instantiate(Owner());
      object->SetActive(true);
      object->SetLocalPosition({x, _shipAncor->Owner()->LocalPosition().Y, 0});
      object->SetParent(_decorationContainer);
      const auto point = object->GetComponent<RegattaPoint>();
      point->Start(pointModel);
      _regattaPoints.push_back(point);
      if (static_cast<int>(j) >= checkpoints - 1) break;
    }
  }

  Ref<SceneObject> _selectedBg;
  Ref<ClanIcon> _clanIcon;
  Ref<RectTransform> _ship;
  // The origin of the track: distances along it are counted from its X, and its Y is the lane of
  // boat, buoys and scenery.
  Ref<RectTransform> _shipAncor;
  Ref<RegattaLineClanInfo> _clanInfo;
  Ref<SceneObject> _clanPosUp;
  Ref<SceneObject> _clanPosDown;
  Ref<SceneObject> _clanPosStay;
  Ref<SceneObject> _decorationContainer;
  Ref<RegattaLineScoreUI> _labelScope;
  Ref<Button> _buttonScrollTarget;
  Vector2 _labelScopeOffset;
  Ref<RectTransform> _labelScopeRightAnchor;
  Ref<RegattaPoint> _pointPref;
  Ref<TextTarget> _placeText;
  Ref<Image> _placeImage;
  Ref<RegattaCloud> _cloud;
  // A share of the remaining way per second, not units per second.
  float _shipSpeed = 1.0f;
  float _moveThreshold = 0.1f;
  // In score, not in track units.
  int32_t _moveMaxDistance = 200;
  Ref<Image> _flyToken;
  Ref<TextTarget> _flyTokenCount;
  Ref<SkeletonGraphic> _shipSkeletonGraphic;

  Vector2 _shipPosition;
  bool _isAnimPlay = false;
  int32_t _oldScore = 0;
  std::vector<Ref<RegattaPoint>> _regattaPoints;
  Ref<IRegattaProvider> _regattaProvider;
  Subscription _scrolls;

  STORED(RegattaLineUI, BaseUiElement, _selectedBg, _clanIcon, _ship, _shipAncor, _clanInfo, _clanPosUp, _clanPosDown,
         _clanPosStay, _decorationContainer, _labelScope, _buttonScrollTarget, _labelScopeOffset,
         _labelScopeRightAnchor, _pointPref, _placeText, _placeImage, _cloud, _shipSpeed, _moveThreshold,
         _moveMaxDistance, _flyToken, _flyTokenCount, _shipSkeletonGraphic);
};

// The race: a line for each boat of the race, in place order, the own boat with its league's buoys; the way to the
// task board, the leagues, the leaderboard, the chest and the season shop.
class RegattaShipsPopup final : public BaseUiElement<RegattaPopupModel> {
  // The load screen goes up before the request is made, and WaitForData takes it down once the
  // status is there. The buttons are wired before that, without waiting for the data.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    PublishEvent("get_regatta_not_finish");
    SetActive(_loadScreen, true);
    EngineEvents() += _closeButton->OnClick.Subscribe(this, [this] { Hide(); });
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
    if (_helpButton)
      EngineEvents() += _helpButton->OnClick.Subscribe(this, [] { ShowRegattaInfoCommand{0}.Execute().Forget(); });
    NameTimer();
    Initialize(Token()).Forget();
    Message::Regatta::ShipPopupShowed::Publish();
  }

  // The time that the race has left names itself at a tap on its pill.
  void NameTimer() {
    // The pill is the parent of the time text; without one there is nothing to tap and no tooltip.
    // `_timerName` holds the tap handling until the popup is destroyed.
    if (!_time || !_time->Owner()->Parent()) return;
    const Ref<RectTransform> pill = _time->Owner()->Parent()->GetRect();
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = pill;
    tooltip->DescriptionKey = [] { return std::string("regatta_main.time_to_regatta_end"); };
    tooltip->ShowArrows = true;
    _timerName = ShowOnTap(tooltip, *pill);
  }

  static void PublishEvent(const char* name) { Message::Other::Event::Publish(std::string(name)); }

  // The model lets the tabs popup close the race view by hiding it. League 0 and no end animations
  // make this a plain visit, in contrast to the call in ShowFailure.
  void OpenTabs(RegattaTabsState state) const {
    ShowRegattaTabsPopupCommand{state, Model(), 0, false, nullptr}.Execute().Forget();
  }

  // WaitForData deals with a failed status request itself and answers false; errors from its later
  // steps are logged here. In both cases Decide is skipped. Cancellation is passed on, so closing
  // the popup while it loads is not logged as an error.
  Task<> Initialize(CancellationToken token) {
    const Ref<RegattaShipsPopup> self(this);
    bool loaded = false;
    try {
      loaded = co_await WaitForData(token);
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    if (loaded) Decide();
  }

  // Whether the race is simply shown, or the end of a regatta comes first.
  void Decide() {
    const auto& provider = Model()->RegattaProvider;
    const auto boat = provider->GetSelfRegattaBoat();
    const auto info = provider->GetCurrentRegattaInfo();
    UpdateTasksButton(info);
    const auto regatta = provider->GetRegatta();
    // Worked out ahead of the branches below, because ShowFailure hands it to the leagues tab.
    // Without a boat, an info or checkpoints it stays 0.
    if (boat && info && !info->CheckPoints().empty())
      _nextLeague = RegattaExtension::CalculateNextLeague(boat, info, provider->Config()->RegattaLeagueConfigs(),
                                                          regatta ? regatta->League() : 1);
    const bool completedAny = boat && std::ranges::any_of(boat->Tasks(), [](const Ref<RegattaTask>& task) {
                                return task && task->State() == RegattaTaskState::StateComplete;
                              });
    // The order decides what wins. Waiting for results comes before rewards, and both kinds of
    // reward come before plain expiry, so an expired regatta with something to collect is not
    // reported as a failure at once. Regatta rewards also need a completed task, and checkpoint
    // rewards a boat with checkpoints; otherwise the failure notice is shown.
    if (info && info->IsWaitingForResults()) return ShowWaitingForResults();
    if (provider->HasUnTakenRegattaRewards()) {
      if (!completedAny) return ShowFailure();
      return ShowRegattaEndPopupCommand{Model()}.Execute().Forget();
    }
    if (provider->HasUnTakenCheckPointsRewards()) {
      if (boat && boat->Checkpoints() != 0) return ShowRegattaChestPopupCommand{Model()}.Execute().Forget();
      return ShowFailure();
    }
    if (info && info->IsExpired()) return ShowFailure();
    PublishEvent("RegattaEvent.REGATTA_VIEW_CONSTRUCTED");
    // Reached when none of the notices or reward popups above took over. The flag also ends the
    // season shop's lesson, which ShowRegattaTutorialCommand gives just while neither the shop nor
    // the regatta has been seen.
    UpdateModelCommand<IRegattaModel>([](const Ref<IRegattaModel>& model) { model->SetSeasonRegattaSeen(true); })
        .Execute()
        .Forget();
  }

  // Lays out the race in steps that depend on each other: `_points` first, then SizeContent, which
  // counts them for the track's width, then BuildLines, which copies both into the line models.
  // Yields false after closing the popup itself.
  Task<bool> WaitForData(CancellationToken token) {
    const Ref<RegattaShipsPopup> self(this);
    const auto& provider = Model()->RegattaProvider;
    if (_loadAnimation) _loadAnimation->Show().Forget();
    try {
      co_await provider->GetRegattaStatus().WithToken(token);
      _regattaSeasonInfo = provider->GetCurrentRegattaInfo();
      // Caught by the handler below, so a missing regatta ends like a failed request: logged,
      // popup closed, notice shown.
      if (!_regattaSeasonInfo) throw NotFoundError("no current regatta");
      // Comes before BuildLines, whose lines look up and store their boats' scores in this same
      // storage.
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
    SizeContent(regatta->Boats());
    SetHeader(regatta->Season());
    BuildLines(*regatta);
    const auto token_ = co_await Global::Config::Consumable::LoadRegattaTokenItemConsumableConfig().WithToken(token);
    // Without a config for the token item the count is 0. `token_` is that config, while `token`
    // is the cancellation token.
    const int tokens = token_ ? ConsumableUtility::GetConsumableCount(token_->Uid()) : 0;
    _tokens->SetText(Format("{0}/{1}", tokens, provider->Config()->RegattaSeasons().TokensLimit()));
    // A nudge of the content makes every line place its boat, badge and score plate for the laid-out track.
    co_await NextFrame(token);
    _content->SetAnchoredPosition(_content->AnchoredPosition() + Vector2{1, 0});
    if (_loadAnimation) _loadAnimation->Hide().Forget();
    co_return true;
  }

  // The track grows by one spacing for each buoy below the leader's score, plus one. With buoys at
  // 100, 300 and 600, a leader at 350 and a spacing of 900 it is 900 * 3 = 2700 wide. A result
  // narrower than the viewport gets the viewport's width added: 900 on a viewport of 1920 becomes
  // 2820.
  void SizeContent(const std::vector<Ref<RegattaBoat>>& boats) {
    const int32_t maxScore = RegattaExtension::GetMaxScore(boats);
    const auto below =
        static_cast<int32_t>(std::ranges::count_if(_points, [maxScore](int32_t p) { return p < maxScore; }));
    const float screen = _scrollRoot->Viewport()->Size().X;
    _currentScreenLenght = _decorationSpacing * (below + 1);
    if (static_cast<float>(_currentScreenLenght) < screen) _currentScreenLenght += static_cast<int32_t>(screen);
    _content->SetSizeDelta({static_cast<float>(_currentScreenLenght), _content->SizeDelta().Y});
  }

  // The index counts from 0 and r1 from 1: index 2 in a season of 8 regattas gives r1 = 3 and r2 =
  // 8. The tags are added before RefreshLocalization so that the text is built with them.
  void SetHeader(const std::string& season) {
    const auto& info = _regattaSeasonInfo;
    _regattaName->SetLocalizationKey("regatta_main.season_header");
    _regattaName->AddContextTag({"season", "regatta.season_name." + season});
    _regattaName->AddContextTag({"r1", Format("{0}", info->SeasonRegattaIndex() + 1)});
    _regattaName->AddContextTag(
        {"r2", Format("{0}", info->RegattaSeasonConfig() ? info->RegattaSeasonConfig()->RegattasNumber() : 0)});
    _regattaName->RefreshLocalization();
    // If the time runs out while the race is open, the waiting notice appears and the task button
    // is checked again, without the popup being reopened.
    if (const auto& timer = info->EndTimer()) {
      _timerEvents += ShowCountdown(_time, timer);
      _timerEvents += timer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) {
        ShowWaitingForResults();
        UpdateTasksButton(Model()->RegattaProvider->GetCurrentRegattaInfo());
      });
    } else {
      _time->SetText("0");
    }
  }

  // The grey button and the live one swap, so that one of them shows. A missing info counts as not
  // expired.
  void UpdateTasksButton(const Ref<RegattaSeasonInfo>& info) const {
    const bool expired = info && info->IsExpired();
    SetActive(_buttonTaskGray, expired);
    SetActive(_tasksButton, !expired);
  }

  // Boats are sorted by Place and then numbered by position, so equal places get different
  // numbers: 1, 2, 2 becomes 1, 2, 3, and the stable sort keeps the reply's order between equals.
  // Boats beyond the number of lines are not shown; lines beyond the number of boats get an
  // inactive model.
  void BuildLines(const RegattaResponse& regatta) {
    const auto& provider = Model()->RegattaProvider;
    const auto& leagues = provider->Config()->RegattaLeagueConfigs();
    std::optional<RegattaLeagueConfig> league;
    for (const auto& config : leagues)
      if (config.Uid() == regatta.League()) {
        league = config;
        break;
      }
    std::vector<Ref<RegattaBoat>> boats;
    for (const auto& boat : regatta.Boats())
      if (boat) boats.push_back(boat);
    StableSortBy(boats, [](const Ref<RegattaBoat>& boat) { return boat->Place(); });
    const auto clan = Model()->NeighborhoodService ? Model()->NeighborhoodService->GetNeighborhoodModel() : nullptr;
    const int64_t ownClan = clan ? clan->Id() : 0;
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
        model->PointsCompleted =
            static_cast<int32_t>(std::ranges::count_if(_points, [&](int32_t p) { return p <= boat->Score(); }));
        model->Place = static_cast<int32_t>(i + 1);
      } else {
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
      line->Owner()->SetActive(true);
      line->SetModel(model);
    }
  }

  // Shared by Decide and the end of the countdown. OK hides the race view behind the alert.
  void ShowWaitingForResults() {
    const auto alert = New<AlertPopupModel>();
    alert->HeaderTextKey = "popup.regatta.header";
    alert->MessageTextKey = "popup.regatta.waiting_results";
    alert->ButtonTextKey = "button.ok";
    alert->Ok = Bind(this, [this] { Hide(); });
    ShowElementCommand(alert, true, Model()->RegattaProvider->AssetsConfig()->WaitingRegattaResultsPopup())
        .Execute()
        .Forget();
  }

  // A chain of steps: closing the alert opens the leagues tab with its end animations, and hiding
  // that popup takes the rewards and closes the race view. The callbacks copy the model and the
  // league instead of holding `this`, so the chain does not depend on this popup still existing.
  void ShowFailure() {
    const auto alert = New<AlertPopupModel>();
    alert->HeaderTextKey = "popup.regatta.fail_title";
    alert->MessageTextKey = "popup.regatta.fail_text";
    alert->ButtonTextKey = "button.ok";
    const auto ship = Model();
    const int32_t nextLeague = _nextLeague;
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
    // The timer belongs to the season info and can outlive the popup, so the countdown and the
    // completion handler are dropped here.
    _timerEvents.Clear();
    _timerName = {};
    PublishEvent("RegattaEvent.REGATTA_VIEW_DESTROYED");
  }

  // The number of lines placed here caps the boats that the race can show.
  std::vector<Ref<RegattaLineUI>> _regattaLines;
  std::vector<Ref<RectTransform>> _decorations;
  Ref<RectTransform> _content;
  // Also the unit of the track's width in SizeContent, so changing it alters the scroll range as
  // well as the gaps in the scenery.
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

  int32_t _currentScreenLenght = 0;
  std::vector<int32_t> _points;
  int32_t _nextLeague = 0;
  Ref<RegattaSeasonInfo> _regattaSeasonInfo;
  Subscriptions _timerEvents;
  Subscription _timerName;

  STORED(RegattaShipsPopup, BaseUiElement, _regattaLines, _decorations, _content, _decorationSpacing, _pointSpacing,
         _clanInfoAnchor, _tokens, _time, _regattaName, _closeButton, _tasksButton, _chestButton, _leaguesButton,
         _buttonLeaderboards, _tokensButton, _helpButton, _medals, _scrollRoot, _loadScreen, _loadAnimation,
         _buttonTaskGray);
};

REGISTER_STORED(RegattaPoint);
REGISTER_STORED(RegattaCloud);
REGISTER_STORED(RegattaLineScoreUI);
REGISTER_STORED(RegattaLineClanInfo);
REGISTER_STORED(RegattaLineUI);
REGISTER_STORED(RegattaShipsPopup);

}  // namespace Tidewell
