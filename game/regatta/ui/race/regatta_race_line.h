#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/ui/race/regatta_race_line_rules.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ClanIcon;
class IRegattaProvider;
class Image;
class RectTransform;
class RegattaCloud;
class RegattaLineClanInfo;
class RegattaLineScoreUI;
class RegattaPoint;
class SceneObject;
class ScrollRect;
class SkeletonGraphic;
class Sprite;
class TextTarget;

// What one race line shows: a boat, its clan, its place and score, for the player's own boat the buoys, and for the
// others scenery.
struct RegattaLineUIModel final : BaseUiElementModel {
  std::vector<Ref<RectTransform>> Decorations;
  bool IsMy = false;
  int32_t Score = 0;
  int32_t Place = 1;
  uint32_t ClanLogo = 0;
  int64_t ClanId = 0;
  Ref<RectTransform> ClanInfoAnchor;
  bool Active = false;
  RegattaLineDecorData LineDecorData;
  std::vector<int32_t> Points;
  int32_t DecorationSpacing = 900;
  float PointSpacing = 1000;
  std::vector<Ref<Sprite>> Medals;
  int32_t ScreenLenght = 0;
  Ref<ScrollRect> ScrollRoot;
  std::optional<RegattaLeagueConfig> LeagueConfig;
  int32_t CurrentLeague = 1;
  int32_t PointsCompleted = 0;
  Ref<RectTransform> ChestButton;
  Ref<RectTransform> TokenAnchor;
};

// One boat's line of the race popup: the boat sailing to its score, its clan's badge and place, and for the player's
// own boat the league's buoys.
class RegattaLineUI final : public BaseUiElement<RegattaLineUIModel> {
public:
  static constexpr float POINT_OPEN_THRESHOLD = 50;
  static constexpr float SCROLL_OFFSET = 100;  // The scroll to the own boat stops this near.
  static constexpr float SCROLL_SPEED = 2;     // Its share of the way per second.
  static constexpr int FLY_ANIMATION_DELAY = 1;

  using BaseUiElement::SetModel;
  void SetModel(Ref<RegattaLineUIModel> model);
  float BoatX(int32_t score) const;

private:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  Task<> UpdateElement(CancellationToken token);
  void Activate(bool active);
  void ColorBoat(int colorIndex) const;
  void UpdatePrediction() const;
  void ScrollUpdate();
  // On the own line the score plate moves off a buoy or buoy score that it would cover.
  void KeepScoreClearOfBuoys(float badgeEnd) const;
  void CenterOnBoat() const;
  Task<> AnimateBoat(CancellationToken token);
  Task<> FlyToken(CancellationToken token);
  Task<> ScrollToShip(CancellationToken token);

  // Other boats sail past islets, rocks and birds, a different scatter on every line, with gaps between.
  Task<> PlaceDecorations(CancellationToken token);
  Task<> BuildPoints(CancellationToken token);

  Ref<SceneObject> _selectedBg;
  Ref<ClanIcon> _clanIcon;
  Ref<RectTransform> _ship;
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
  float _shipSpeed = 1.0f;
  float _moveThreshold = 0.1f;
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

}  // namespace Tidewell
