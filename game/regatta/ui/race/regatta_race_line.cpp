/*
 * Draws one clan's lane in the race: boat, score plate and badge, with buoys on the player's own
 * line and scenery on the others. SetModel starts UpdateElement, which a frame later shows the
 * parts, starts the building of buoys or scenery and lays out the boat. If the score differs from
 * the one last stored, AnimateBoat sails the boat there and opens a passed buoy on the way.
 * ScrollUpdate is the shared layout step, run on scrolling and on each frame of the sail;
 * _isAnimPlay tells it to leave the boat's position to the animation. Boat and buoys use the same
 * anchor and spacing, which keeps scores and places in line.
 */
#include "game/regatta/ui/race/regatta_race_line.h"

#include <algorithm>

#include "base/containers/stable_sort.h"
#include "base/math/random.h"
#include "base/text/format.h"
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
#include "game/core/session/session.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/profile/models/update_model_command.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/race/regatta_race_line_rules.h"
#include "game/regatta/ui/race/regatta_ship_session_storage.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/emblem_click.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

// One buoy of the own boat's line: the score to pass, a closed chest or a tick, and the card that flies to the chest
// when the boat sails past.
struct RegattaPointModel final : virtual Object {
  int32_t Scope = 0;
  bool IsComplete = false;
  // May be null; the card then fades out where the buoy stands instead of flying.
  Ref<RectTransform> ChestButton;
  // Set by PlayAnimation and not cleared, so the check AnimateBoat makes in each frame starts the
  // flight once.
  bool PlayingAnimation = false;
};

class RegattaPoint final : public Component {
public:
  Ref<RegattaPointModel> Model;

  // Called by BuildPoints right after the buoy is placed. It fills the score, shows the chest or
  // the tick, and creates one of the two tooltip presenters according to the state at that moment.
  void Start(Ref<RegattaPointModel> model) {
    Model = std::move(model);
    _scope->SetText(LocalizationUtility::ToGroupedString(Model->Scope));
    ShowStatus();
    _clicks = _button->OnClick.Subscribe(this, &RegattaPoint::OnClick);
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    // The buoy's own button tells the tooltip of a tap or a hold on it.
    tooltip->ObserverComponents = Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    if (Model->IsComplete) {
      tooltip->DescriptionKey = [] { return std::string("regatta.bouy_achieved"); };
      _completePresenter = New<LayoutTooltipPresenter>(tooltip);
    } else {
      tooltip->DescriptionKey = [] { return std::string("regatta_main.interseason.bui_tooltip"); };
      _closePresenter = New<DelayedShowTooltipPresenter>(tooltip);
    }
  }

  void OnClick() {
    // A passed buoy ignores the tap; a closed one opens the chest popup.
    if (Model->IsComplete) return;
    ShowRegattaChestPopupCommand{nullptr}.Execute().Forget();
  }

  // Where the buoy and its score stand along the line, in the world.
  void AddSpans(std::vector<RegattaSpan>& spans) const {
    // Adds two spans for a buoy, its own and that of its score, since either may reach further
    // along the line than the other.
    for (const Ref<RectTransform>& rect : {GetRect(), _scope->Owner()->GetRect()}) {
      const Rect world = rect->WorldRect();
      spans.push_back({world.X, world.Max().X});
    }
  }

  // Shows a buoy as closed again. BuildPoints already marks buoys below the new score as complete,
  // so AnimateBoat uses this to let the chest open only when the boat arrives.
  void LockPoint() {
    Model->IsComplete = false;
    ShowStatus();
  }

  // Turns the chest into a tick and sends the card from the buoy to the chest button. The fade and
  // the move both last 2 seconds, so the card has vanished as it arrives.
  void PlayAnimation() {
    Model->PlayingAnimation = true;
    _flyObject->Owner()->SetPosition(Owner()->Position());
    Model->IsComplete = true;
    ShowStatus();
    SetActive(_flyObject, true);
    Tweens::Fade(Ref<Graphic>(_flyObject), 0, 2);
    if (!Model->ChestButton) return;
    // The callback holds the card's scene object and not the buoy, and checks that it still
    // exists, because the line may be gone before the tween ends.
    const Ref<SceneObject> fly = _flyObject->Owner();
    Tweens::Move(fly, Model->ChestButton->Owner()->Position(), 2)->OnComplete([fly] {
      if (Alive(fly)) fly->SetActive(false);
    });
  }

private:
  void ShowStatus() {
    SetActive(_complete, Model->IsComplete);
    SetActive(_chest, !Model->IsComplete);
  }

  void OnDisable() override {
    _clicks = {};
    // The member is emptied before Dispose, so being disabled a second time finds nothing left to
    // release.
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
  // How far beyond either end of its path a cloud starts and vanishes, so that it does not appear
  // or disappear in view.
  static constexpr int OUT_SCREEN_PIXELS = 500;
  // The pause between two cycles in seconds; the actual one is drawn anew each time from this
  // range.
  static constexpr int MIN_DELAY = 10;
  static constexpr int MAX_DELAY = 20;

  // The anchor marks the left end of the path and maxDistance its right end, both in the line's
  // local space. The loop runs until the token is cancelled.
  void Run(Ref<RectTransform> anchor, int maxDistance) {
    _anchor = std::move(anchor);
    _maxDistance = maxDistance;
    Loop(Token()).Forget();
  }

private:
  Task<> Loop(CancellationToken token) {
    const Ref<RegattaCloud> self(this);
    co_await NextFrame(token);
    // The skeleton's data may arrive late, and its skin names cannot be read before it does.
    if (_cloud && !_cloud->Data()) {
      // Parked out of sight until its skeleton is there.
      SetActive(_cloud, true);
      Owner()->SetPosition({-OUT_SCREEN_PIXELS, 0, 0});
      while (Alive(_cloud) && !_cloud->Data()) co_await NextFrame(token);
      SetActive(_cloud, false);
    }
    if (Alive(_cloud) && _cloud->Data()) _skins = _cloud->Data()->SkinNames();
    while (!token.IsCancelled()) {
      // Waits for the whole drift before the pause begins, so one cloud object is never sent out
      // twice at once.
      co_await Cycle(_firstStart, token);
      co_await Delay(std::chrono::seconds(_random.Range(MIN_DELAY, MAX_DELAY)), token);
      // Cleared after the first cycle even if that cycle showed no cloud.
      _firstStart = false;
    }
  }

  // One chance for a cloud. The draw from 0 to 100 must fall below _cloudDensity, so a density of
  // 25 lets about one cycle in four show one.
  Task<> Cycle(bool firstStart, CancellationToken token) {
    if (_random.Range(0, 100) >= _cloudDensity || !Alive(_cloud)) co_return;
    SetActive(_cloud, true);
    if (!_skins.empty() && _cloud->GetSkeleton())
      _cloud->GetSkeleton()->SetSkin(_skins[static_cast<size_t>(_random.Range(0, static_cast<int>(_skins.size())))]);
    // The first cloud begins somewhere along the line, so a newly opened race need not wait for
    // one to drift in. Later ones start beyond the right end: a distance of 2000 gives 2500.
    float x = firstStart ? static_cast<float>(_random.Range(0, std::max(1, _maxDistance)))
                         : static_cast<float>(_maxDistance + OUT_SCREEN_PIXELS);
    // At its drifting height from the first frame, so that it does not jump there in the next.
    Owner()->SetLocalPosition({x, _cloudOffset, 0});
    const float speed = _random.Range(_cloudMinSpeed, _cloudMaxSpeed);
    // Taken once per drift. With the anchor at 100 the cloud vanishes at -400, so from 2500 it
    // covers 2900 units, which takes 58 seconds at a speed of 50.
    const float leftEnd = (_anchor ? _anchor->Owner()->LocalPosition().X : 0) - OUT_SCREEN_PIXELS;
    while (true) {
      co_await NextFrame(token);
      if (!Alive(_cloud)) co_return;
      if (Owner()->LocalPosition().X < leftEnd) co_return SetActive(_cloud, false);
      x -= speed * Time::DeltaTime();
      Owner()->SetLocalPosition({x, _cloudOffset, 0});
    }
  }

  // The chance in percent that a cycle shows a cloud.
  int32_t _cloudDensity = 25;
  float _cloudMinSpeed = 30;
  float _cloudMaxSpeed = 50;
  float _cloudOffset = 30;
  Ref<SkeletonGraphic> _cloud;

  Ref<RectTransform> _anchor;
  int _maxDistance = 0;
  std::vector<std::string> _skins;
  bool _firstStart = true;
  // The clouds draw from a sequence of their own: how long the race was watched must not change what the game draws
  // for play, such as the board's next task.
  static inline uint64_t _cloudsMade = 0;
  // The counter is raised before it is used, so the first cloud multiplies by 1, the second by 2,
  // and each starts from a seed different from the last.
  Random _random{0x9E3779B97F4A7C15ull * ++_cloudsMade};

  STORED(RegattaCloud, SimpleUiElement, _cloudDensity, _cloudMinSpeed, _cloudMaxSpeed, _cloudOffset, _cloud);
};

// The score plate that follows a boat; it flips to the boat's left side once the boat has sailed far enough.
class RegattaLineScoreUI final : public Component {
public:
  // Both sides get the text, so flipping the plate needs no new score.
  void SetScore(int32_t score) const {
    const std::string grouped = LocalizationUtility::ToGroupedString(score);
    _leftText->SetText(grouped);
    _rightText->SetText(grouped);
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
  // Measures the side that is switched on, so SetLeftMode must have run before the result can be
  // relied on.
  Rect ShownWorldRect() const {
    return (_leftPanel->IsActiveSelf() ? _leftPanel : _rightPanel)->GetRect()->WorldRect();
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
  // Read at the click and not when the handler is attached, which is why UpdateElement may set it
  // after the badge has been switched on.
  int64_t ClanID = 0;

private:
  // The click handler and the tooltip are made at each enabling and released in OnDisable, so
  // hiding and showing the badge does not pile them up.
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

// Returns at once; the line is laid out by UpdateElement from the next frame on, under this
// element's token.
void RegattaLineUI::SetModel(Ref<RegattaLineUIModel> model) {
  SetAndUpdateModel(model);
  UpdateElement(Token()).Forget();
}

// Turns a score into a local x on the lane. Without a league config every listed point counts as a
// checkpoint. BuildPoints derives its limit in the same way, and the two must stay alike or the
// boat would no longer match the buoys.
float RegattaLineUI::BoatX(int32_t score) const {
  const auto& model = *Model();
  const auto checkpoints =
      model.LeagueConfig ? model.LeagueConfig->Checkpoints() : static_cast<int32_t>(model.Points.size());
  return RegattaBoatPosition(model.Points, checkpoints, _shipAncor->Owner()->LocalPosition().X, model.PointSpacing,
                             score);
}

Task<> RegattaLineUI::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  _regattaProvider = Session::Provider::TryGet<IRegattaProvider>();
  if (_buttonScrollTarget)
    EngineEvents() += _buttonScrollTarget->OnClick.Subscribe(this, [this] { ScrollToShip(Token()).Forget(); });
}

Task<> RegattaLineUI::OnDestroyElement() {
  co_await BaseUiElement::OnDestroyElement();
  SetActive(_ship, false);
  SetActive(_decorationContainer, false);
}

// Lays the line out for the current model. The model is read after the one-frame wait, so it is
// the one set by then.
Task<> RegattaLineUI::UpdateElement(CancellationToken token) {
  const Ref<RegattaLineUI> self(this);
  co_await NextFrame(token);
  const auto& model = *Model();
  SetActive(_selectedBg, model.IsMy);
  _labelScope->SetGoldColor(model.IsMy);
  // Comes before ScrollUpdate, which measures the badge, the boat and the plate and so needs them
  // switched on.
  Activate(model.Active);
  _clanInfo->ClanID = model.ClanId;
  // The buoys or the scenery are built alongside over the coming frames; the layout below does not
  // wait for them.
  if (model.IsMy)
    BuildPoints(token).Forget();
  else
    PlaceDecorations(token).Forget();
  if (_cloud) _cloud->Run(_shipAncor, model.ScreenLenght);
  ScrollUpdate();
  // Stores the new score and takes the returned one as the starting point of the sail. If the two
  // are equal the boat simply stands at its place.
  _oldScore = RegattaShipSessionStorage::UpdateBoatLastScore(model.ClanId, model.Score);
  if (model.Active && _oldScore != model.Score) AnimateBoat(token).Forget();
  // At this point ScrollUpdate has put the boat at its new score, and AnimateBoat sets it back
  // only a frame later, so the view centres on where the boat will end up.
  if (model.IsMy) CenterOnBoat();
}

// An inactive line hides its badge, boat and plate and does nothing else; the rest of the method
// fills them for an active one.
void RegattaLineUI::Activate(bool active) {
  const auto& model = *Model();
  SetActive(_clanInfo, active);
  SetActive(_ship, active);
  SetActive(_labelScope, active);
  if (!active) return;
  UpdatePrediction();
  // Places count from 1 here. With three medals, places 1 to 3 take the sprites 0 to 2, and place
  // 4 is written as a number.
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

// An index of -1 selects the skeleton's first skin; from 0 up the index picks a skin name from the
// regatta's assets config.
void RegattaLineUI::ColorBoat(int colorIndex) const {
  if (!_shipSkeletonGraphic || !_shipSkeletonGraphic->GetSkeleton()) return;
  const auto& names = _regattaProvider->AssetsConfig()->ShipColorNames();
  if (colorIndex == -1) {
    const auto skins = _shipSkeletonGraphic->Data()->SkinNames();
    if (!skins.empty()) _shipSkeletonGraphic->GetSkeleton()->SetSkin(skins.front());
    return;
  }
  // Another clan's colour comes from its players' games: one beyond the list keeps the template's skin.
  if (colorIndex < 0 || colorIndex >= static_cast<int>(names.size())) return;
  _shipSkeletonGraphic->GetSkeleton()->SetSkin(names[static_cast<size_t>(colorIndex)]);
}

// The prediction is a single value, so at most one of the three arrows is on.
void RegattaLineUI::UpdatePrediction() const {
  const LeaguePredict predict = PredictLeague(Model()->CurrentLeague, Model()->PointsCompleted, Model()->Place);
  SetActive(_clanPosStay, predict == LeaguePredict::Stay);
  SetActive(_clanPosDown, predict == LeaguePredict::Down);
  SetActive(_clanPosUp, predict == LeaguePredict::Up);
}

// Places the boat, then the badge at the boat's height, then the plate, each from the one before.
// An inactive line and a boat already destroyed are left alone, as scroll events may still come
// in.
void RegattaLineUI::ScrollUpdate() {
  if (!Model() || !Model()->Active || !Alive(_ship)) return;
  const float y = _shipAncor->Owner()->LocalPosition().Y;
  // During the sail AnimateBoat moves the boat; writing the final place here would end the sail
  // with a jump.
  if (!_isAnimPlay) {
    _shipPosition = {BoatX(Model()->Score), y};
    _ship->Owner()->SetLocalPosition({_shipPosition.X, y, 0});
  }
  const Vector3 boat = _ship->Owner()->Position();
  // The badge takes its x from the anchor and its height from the boat, so it keeps its place on
  // the screen while the lane scrolls beneath it.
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
  // The overlap is measured after the plate has been moved, then added to its place: with the
  // badge ending at 300 and the plate starting at 260, it moves right by 40.
  if (const float under = badgeEnd - label->GetRect()->WorldRect().X; under > 0) {
    const Vector3 at = label->Position();
    label->SetPosition({at.X + under, at.Y, at.Z});
  }
  // The plate is held at the right anchor when the boat lies beyond it, so the score stays
  // readable.
  if (_labelScopeRightAnchor && label->Position().X > _labelScopeRightAnchor->Owner()->Position().X) {
    const Vector3 at = label->Position();
    label->SetPosition({_labelScopeRightAnchor->Owner()->Position().X, at.Y, 0});
  }
  // Compared in local space: with the badge at 50 the plate flips to the left once the boat is
  // past 450.
  _labelScope->SetLeftMode(shipLocal.X > _clanInfo->Owner()->LocalPosition().X + 400);
  _labelScope->SetScore(Model()->Score);
  // Runs last, because it measures the side of the plate chosen just above and shifts the position
  // settled before it. Only the player's own line has buoys to avoid.
  if (Model()->IsMy) KeepScoreClearOfBuoys(badgeEnd);
}

// Collects the spans of the buoys in view and asks RegattaPlateShift for a sideways move. The room
// allowed runs from the end of the badge to the right end of the line.
void RegattaLineUI::KeepScoreClearOfBuoys(float badgeEnd) const {
  std::vector<RegattaSpan> buoys;
  // Buoys are built over later frames and may be gone or hidden; neither kind takes up room.
  for (const auto& point : _regattaPoints)
    if (Alive(point) && point->Owner()->IsActiveInHierarchy()) point->AddSpans(buoys);
  const Rect plate = _labelScope->ShownWorldRect();
  const Rect boat = _ship->Owner()->GetRect()->WorldRect();
  const float shift = RegattaPlateShift({plate.X, plate.Max().X}, buoys, {boat.X, boat.Max().X},
                                        {badgeEnd, Owner()->GetRect()->WorldRect().Max().X}, plate.Height / 5);
  if (shift == 0) return;
  const Ref<SceneObject> label = _labelScope->Owner();
  const Vector3 at = label->Position();
  label->SetPosition({at.X + shift, at.Y, at.Z});
}

// Scrolls at once so that the boat stands mid-view, as far as the content's ends allow. With a
// viewport of 1000 and a content of 3000 the range is -2000 to 0: a boat at 1800 gives -1300,
// while one at 200 would give 300 and is held at 0.
void RegattaLineUI::CenterOnBoat() const {
  const auto& scroll = Model()->ScrollRoot;
  if (!scroll || !scroll->Content()) return;
  const float viewport = scroll->Viewport()->Size().X;
  const auto content = scroll->Content();
  // The boat's place within the line plus the line's own place gives its place in the scrolled
  // content.
  const float boat = _ship->Owner()->LocalPosition().X + Owner()->LocalPosition().X;
  // A content narrower than the viewport would give a positive bound; it is cut to 0, since
  // std::clamp needs its lower bound not to exceed the upper.
  const float lowest = std::min(0.0f, viewport - content->Size().X);
  const float x = std::clamp(viewport / 2 - boat, lowest, 0.0f);
  content->SetAnchoredPosition({x, content->AnchoredPosition().Y});
}

// Sails the boat from its old score to the new one. The flag is raised before the boat is set
// back, so no ScrollUpdate can undo the start.
Task<> RegattaLineUI::AnimateBoat(CancellationToken token) {
  const Ref<RegattaLineUI> self(this);
  ScrollUpdate();
  co_await NextFrame(token);
  const auto& model = *Model();
  if (model.IsMy) FlyToken(token).Forget();
  _isAnimPlay = true;
  // Limits the sail's length in points: from 100 to 5000 with a limit of 1000 the boat starts at
  // 4000.
  const int32_t from = std::max(_oldScore, model.Score - _moveMaxDistance);
  const float y = _shipAncor->Owner()->LocalPosition().Y;
  _ship->Owner()->SetLocalPosition({BoatX(from), y, 0});
  _shipPosition = {BoatX(model.Score), y};
  Ref<RegattaPoint> passed;
  float passedX = 0;
  // The first buoy between the start and the new score, both included, is closed again for the
  // sail. Further ones in that range keep their state and are not animated.
  if (model.IsMy)
    for (const auto& point : _regattaPoints)
      if (point && point->Model && point->Model->Scope >= from && point->Model->Scope <= model.Score) {
        passed = point;
        passed->LockPoint();
        passedX = BoatX(point->Model->Scope);
        break;
      }
  // Each step covers a share of the distance left, so the boat slows as it nears the goal, and the
  // threshold is what ends the loop.
  while (std::abs(_ship->Owner()->LocalPosition().X - _shipPosition.X) > _moveThreshold) {
    co_await NextFrame(token);
    ScrollUpdate();
    const Vector3 at = _ship->Owner()->LocalPosition();
    // Held to at most 1, so a long frame lands on the goal and not beyond it. A share of 0.1 with
    // 200 units left moves the boat 20.
    const float step = std::clamp(Time::DeltaTime() * _shipSpeed, 0.0f, 1.0f);
    _ship->Owner()->SetLocalPosition(
        {at.X + (_shipPosition.X - at.X) * step, at.Y + (_shipPosition.Y - at.Y) * step, 0});
    if (passed && !passed->Model->PlayingAnimation &&
        std::abs(_ship->Owner()->LocalPosition().X - passedX) < POINT_OPEN_THRESHOLD)
      passed->PlayAnimation();
  }
  // With the flag lowered, the last ScrollUpdate puts the boat exactly on its score and closes the
  // small gap the threshold left.
  _isAnimPlay = false;
  ScrollUpdate();
}

// Shows the tokens of the completed task with the latest done time flying from the boat to the
// token counter. If no such task is found, the count keeps the text it had.
Task<> RegattaLineUI::FlyToken(CancellationToken token) {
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
  // The line may have been torn down during the delay.
  if (!Alive(_ship)) co_return;
  if (latest && _flyTokenCount) _flyTokenCount->SetText(Format("{0}", latest->Tokens()));
  SetActive(_flyToken, true);
  Tweens::Fade(Ref<Graphic>(_flyToken), 0, 2);
  // Held by value in the tween's setter, so the text target stays referenced until the fade is
  // over.
  if (const auto count = _flyTokenCount) {
    count->SetAlpha(1);
    Tweens::To<float>(count, [] { return 1.0f; }, [count](float alpha) { count->SetAlpha(alpha); }, 0, 2);
  }
  // Without a target the token fades out where it is.
  if (!Model()->TokenAnchor) co_return;
  const Ref<SceneObject> fly = _flyToken->Owner();
  Tweens::Move(fly, Model()->TokenAnchor->Owner()->Position(), 2)->OnComplete([fly] {
    if (Alive(fly)) fly->SetActive(false);
  });
}

// The smooth counterpart of CenterOnBoat, with the same bounds on the target. The goal is fixed at
// the tap and does not follow a boat that sails on.
Task<> RegattaLineUI::ScrollToShip(CancellationToken token) {
  const Ref<RegattaLineUI> self(this);
  const auto& scroll = Model()->ScrollRoot;
  if (!scroll || !scroll->Content()) co_return;
  const auto content = scroll->Content();
  const float viewport = scroll->Viewport()->Size().X;
  const float boat = _ship->Owner()->LocalPosition().X + Owner()->LocalPosition().X;
  const float target = std::clamp(viewport / 2 - boat, std::min(0.0f, viewport - content->Size().X), 0.0f);
  float last = content->AnchoredPosition().X;
  while (std::abs(content->AnchoredPosition().X - target) > SCROLL_OFFSET) {
    const float x = content->AnchoredPosition().X;
    if (x != last) co_return;  // The player took over.
    const float step = std::clamp(SCROLL_SPEED * Time::DeltaTime(), 0.0f, 1.0f);
    content->SetAnchoredPosition({x + (target - x) * step, content->AnchoredPosition().Y});
    // Read back from the content, not copied from the value just computed, so the comparison in
    // the next frame notices a move made by anyone else.
    last = content->AnchoredPosition().X;
    co_await NextFrame(token);
  }
}

// Scatters scenery along another clan's line, one piece per frame to spread the cost of creating
// them.
Task<> RegattaLineUI::PlaceDecorations(CancellationToken token) {
  const Ref<RegattaLineUI> self(this);
  const Ref<RegattaLineUIModel> model = Model();
  // A distance of 0 means that nothing has been generated yet. The result is kept in the model, so
  // a line shown again with the same model gets the same scenery.
  if (model->LineDecorData.MaxDistance == 0) {
    model->LineDecorData.MaxDistance = model->ScreenLenght + 1000;
    co_await NextFrame(token);
    GenerateRegattaLineDecorations(model->LineDecorData, _shipAncor->Owner()->LocalPosition().X,
                                   model->DecorationSpacing, static_cast<int32_t>(model->Decorations.size()));
  }
  for (const auto& [x, id] : model->LineDecorData.Data) {
    co_await NextFrame(token);
    // An id outside the template list, or one whose template is empty, leaves a gap and the rest
    // still follow.
    if (id < 0 || static_cast<size_t>(id) >= model->Decorations.size() || !model->Decorations[id]) continue;
    const auto object = model->Decorations[static_cast<size_t>(id)]->Owner()->Instantiate(Owner());
    object->SetActive(true);
    // On the lane of the boat, wherever the line's own origin lies.
    object->SetLocalPosition({x, _shipAncor->Owner()->LocalPosition().Y, 0});
    object->SetParent(_decorationContainer);
  }
}

// Creates the buoys of the player's own line in the order of the model's points, which is also the
// order in which AnimateBoat searches them.
Task<> RegattaLineUI::BuildPoints(CancellationToken token) {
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
    // Raised before placing, so the first buoy stands one spacing past the anchor: an anchor at
    // 100 and a spacing of 300 give 400, 700 and so on.
    x += model.PointSpacing;
    // Placed in the line's own space, where the boat's anchor lies, then handed to the decorations.
    const auto object = _pointPref->Owner()->Instantiate(Owner());
    object->SetActive(true);
    object->SetLocalPosition({x, _shipAncor->Owner()->LocalPosition().Y, 0});
    object->SetParent(_decorationContainer);
    const auto point = object->GetComponent<RegattaPoint>();
    point->Start(pointModel);
    _regattaPoints.push_back(point);
    // Checked after placing, so a league with 3 checkpoints stops after index 2 even if more
    // points are listed.
    if (static_cast<int>(j) >= checkpoints - 1) break;
  }
}

REGISTER_STORED(RegattaPoint);
REGISTER_STORED(RegattaCloud);
REGISTER_STORED(RegattaLineScoreUI);
REGISTER_STORED(RegattaLineClanInfo);
REGISTER_STORED(RegattaLineUI);

}  // namespace Tidewell
