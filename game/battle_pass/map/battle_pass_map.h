#pragma once

#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/math/rect.h"
#include "base/stored/asset_reference.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/location/camera/settings/camera_settings_configs.h"
#include "game/location/grid/location.h"

namespace Tidewell {

class AnchorMultiProgressBar;
class SpriteRenderer;
class WorldText;

// What the season's map is made of: the templates of its pieces, their sprites, the camera settings and the sounds.
class BattlePassContainer final : public Component {
public:
  const Ref<SceneObject>& Map() const { return _map; }
  const Ref<SceneObject>& CheckpointItem() const { return _checkpointItem; }
  const Ref<SceneObject>& LocationItem() const { return _locationItem; }
  const Ref<SceneObject>& FinalLocationItem() const { return _finalLocationItem; }
  const Ref<Sprite>& DefaultLocationSprite() const { return _defaultLocationSprite; }
  const Ref<Sprite>& PremiumLocationSprite() const { return _premiumLocationSprite; }
  const Ref<SceneObject>& CharacterItem() const { return _characterItem; }
  const Ref<SceneObject>& PremiumCharacterItem() const { return _premiumCharacterItem; }
  const Ref<SceneObject>& PetItem() const { return _petItem; }
  const Ref<SceneObject>& PremiumPetItem() const { return _premiumPetItem; }
  const Ref<CameraScrollSettingsConfig>& CameraScrollSettings() const { return _cameraScrollSettings; }
  const Ref<CameraZoomSettingsConfig>& CameraZoomSettings() const { return _cameraZoomSettings; }
  float CameraZoom() const { return _cameraZoom; }
  const AssetReference& ClaimRewardClip() const { return _claimRewardClip; }
  const AssetReference& ClaimPremiumRewardClip() const { return _claimPremiumRewardClip; }
  const std::vector<AssetReference>& BackgroundClips() const { return _backgroundClips; }

private:
  Ref<SceneObject> _map;
  Ref<SceneObject> _checkpointItem;
  Ref<SceneObject> _locationItem;
  Ref<SceneObject> _finalLocationItem;
  Ref<Sprite> _defaultLocationSprite;
  Ref<Sprite> _premiumLocationSprite;
  Ref<SceneObject> _characterItem;
  Ref<SceneObject> _premiumCharacterItem;
  Ref<SceneObject> _petItem;
  Ref<SceneObject> _premiumPetItem;
  Ref<CameraScrollSettingsConfig> _cameraScrollSettings;
  Ref<CameraZoomSettingsConfig> _cameraZoomSettings;
  float _cameraZoom = 7.5f;
  AssetReference _claimRewardClip;
  AssetReference _claimPremiumRewardClip;
  AssetReference _buyPremiumClip;                // Kept with the map's sounds; the purchase plays the config's own.
  std::vector<AssetReference> _backgroundClips;  // One for each zone of the path.

  STORED(BattlePassContainer, Component, _map, _checkpointItem, _locationItem, _finalLocationItem,
         _defaultLocationSprite, _premiumLocationSprite, _characterItem, _premiumCharacterItem, _petItem,
         _premiumPetItem, _cameraScrollSettings, _cameraZoomSettings, _cameraZoom, _claimRewardClip,
         _claimPremiumRewardClip, _buyPremiumClip, _backgroundClips);
};

class IBattlePassLocation : public virtual Object {
public:
  virtual Ref<BattlePassContainer> Container() const = 0;
};

// The location object shares its name with the lookup of the running season.
namespace BattlePassScene {

// The root of the season's map scene. It has no grid: its pieces are laid out by the map's logic.
class BattlePassLocation final : public ILocation, public IBattlePassLocation {
public:
  Ref<BattlePassContainer> Container() const override;

private:
  void OnValidate() override;

  Ref<BattlePassContainer> _container;

  STORED(BattlePassLocation, ILocation, _container);
};

}  // namespace BattlePassScene

// A shortcut along the path: a walk that reaches In goes on from Out.
struct BattlePassPortal {
  Ref<SceneObject> In;
  Ref<SceneObject> Out;

  STORED_RECORD(In, Out);
};

class BattlePassPathView;
class BattlePassPortalView;

// The fixed layout of the map: where the checkpoints, rewards and character go, the rows of free and premium rewards,
// the path and its portals, and what the camera may show.
class BattlePassMapView final : public Component, public virtual IInitializable {
public:
  void Initialize() override {}
  void Release() override {}

  Rect WorldBounds() const;
  // The checkpoints and the rewards above and below them, as drawn; the bounds while none is.
  Rect PathWorldRect() const;
  Vector3 WorldOrigin() const { return Owner()->Position() + _origin; }
  Vector3 FocusOffset() const { return _focusOffset; }
  const Ref<SceneObject>& CheckpointsTransform() const { return _checkpointsTransform; }
  const Ref<SceneObject>& RewardsTransform() const { return _rewardsTransform; }
  const Ref<SceneObject>& FinalRewardTransform() const { return _finalRewardTransform; }
  float DefaultYPosition() const { return _yDefaultItemPosition; }
  float PremiumYPosition() const { return _yPremiumItemPosition; }
  const Ref<BattlePassPathView>& PathView() const { return _progressPathView; }
  int CheckpointsPerZone() const { return _checkpointsPerZone; }
  const Ref<SceneObject>& CharacterTransform() const { return _characterTransform; }
  Vector3 CharacterOnCheckpointOffset() const { return _characterOnCheckpointOffset; }
  const std::vector<BattlePassPortal>& Portals() const { return _portals; }

private:
  Rect _bounds;
  Vector3 _origin;
  Vector3 _focusOffset;
  Ref<SceneObject> _checkpointsTransform;
  Ref<SceneObject> _rewardsTransform;
  Ref<SceneObject> _finalRewardTransform;
  float _yDefaultItemPosition = -2.5f;
  float _yPremiumItemPosition = 2.8f;
  Ref<BattlePassPathView> _progressPathView;
  int _checkpointsPerZone = 0;
  Ref<SceneObject> _characterTransform;
  Vector3 _characterOnCheckpointOffset;
  std::vector<BattlePassPortal> _portals;

  STORED(BattlePassMapView, Component, _bounds, _origin, _focusOffset, _checkpointsTransform, _rewardsTransform,
         _finalRewardTransform, _yDefaultItemPosition, _yPremiumItemPosition, _progressPathView, _checkpointsPerZone,
         _characterTransform, _characterOnCheckpointOffset, _portals);
};

class IBattlePassMap : public virtual Object {
public:
  virtual const Ref<BattlePassMapView>& View() const = 0;
};

// The map's layout, made from the container's template under the location.
class BattlePassMap final : public IBattlePassMap {
public:
  explicit BattlePassMap(Ref<IBattlePassLocation> location) : _location(std::move(location)) {}

  const Ref<BattlePassMapView>& View() const override { return _view; }

  void Initialize();
  void Release();

  // A copy of the template under the parent at that local position, named after the template.
  template <class T>
  static Ref<T> CreateItem(const Ref<SceneObject>& itemTemplate, const Ref<SceneObject>& parent,
                           Vector3 localPosition) {
    const auto instance = CreateObject(itemTemplate, parent);
    const auto component = instance->GetComponent<T>();
    instance->SetLocalPosition(localPosition);
    return component;
  }

private:
  static Ref<SceneObject> CreateObject(const Ref<SceneObject>& itemTemplate, const Ref<SceneObject>& parent);
  // The rings of the map's portals that answer a tap.
  std::vector<Ref<BattlePassPortalView>> PortalViews() const;

  Ref<IBattlePassLocation> _location;
  Ref<BattlePassMapView> _view;
};

// The score's progress along the path: a chain of bars over the rewards' scores, which tells each score it reaches.
class BattlePassPathView final : public Component {
public:
  void Initialize(int score, const std::vector<int>& anchors, int anchorsPerBar);
  void UpdateScore(int value);
  void Release();

private:
  void RemoveHandlers() { _barHandlers.Clear(); }

  Ref<AnchorMultiProgressBar> _progressBar;
  Subscriptions _barHandlers;

  STORED(BattlePassPathView, Component, _progressBar);
};

class BattlePassPath final : public virtual Object {
public:
  BattlePassPath(Ref<IBattlePassMap> map, int score, std::vector<int> scoreAnchors)
      : _map(std::move(map)), _scoreAnchors(std::move(scoreAnchors)), _score(score) {}

  void Initialize();
  void UpdateScore(int value);
  void Release();

private:
  Ref<IBattlePassMap> _map;
  std::vector<int> _scoreAnchors;
  Ref<BattlePassPathView> _view;
  int _score = 0;
};

// A marker on the path: the score to reach, then a check mark.
class BattlePassCheckpointView final : public Component {
public:
  void UpdateView(int score, bool complete);

  int Score = 0;

private:
  Ref<WorldText> _score;
  Ref<SpriteRenderer> _checkmark;

  STORED(BattlePassCheckpointView, Component, _score, _checkmark);
};

class BattlePassCheckpoint final : public virtual Object {
public:
  static constexpr float MARKER_CONFIG_COEFFICIENT = 0.01f;

  BattlePassCheckpoint(Ref<SceneObject> checkpointTemplate, Ref<IBattlePassMap> map, int checkpointScore,
                       bool isComplete, int markerPosition, int index)
      : _template(std::move(checkpointTemplate)),
        _map(std::move(map)),
        _markerPosition(markerPosition),
        _checkpointScore(checkpointScore),
        _index(index),
        _isComplete(isComplete) {}

  void Initialize();
  void Release() { _compositeDisposable = {}; }

  const Ref<BattlePassCheckpointView>& View() const { return _view; }
  int Index() const { return _index; }
  int Score() const { return _checkpointScore; }
  bool IsComplete() const { return _isComplete; }

private:
  void OnCheckpointComplete(float checkpointScore);

  Ref<BattlePassCheckpointView> _view;
  Ref<SceneObject> _template;
  Ref<IBattlePassMap> _map;
  int _markerPosition = 0;
  int _checkpointScore = 0;
  int _index = 0;
  Subscription _compositeDisposable;
  bool _isComplete = false;
};

namespace BattlePassVisual {
// Whether a score that the path reported is this one; the path also reports the borders between its bars.
bool SameScore(float reported, int score);
}  // namespace BattlePassVisual

}  // namespace Tidewell
