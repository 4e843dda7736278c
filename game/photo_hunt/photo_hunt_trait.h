#pragma once

#include <optional>
#include <vector>

#include "base/math/vector.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class ItemConsumableConfig;
class Sprite;

// One segment of the photo hunt's dial: how likely a spin lands on it, and what it takes off the spot.
class ProbabilityNumberPair {
public:
  ProbabilityNumberPair() = default;
  ProbabilityNumberPair(float probability, int number) : _probability(probability), _number(number) {}

  float Probability() const { return _probability; }
  int Number() const { return _number; }

private:
  float _probability = 0;  // 0 or less: shown, never drawn.
  int _number = 0;

  STORED_RECORD(_probability, _number);
};

// On a photo spot's config: its dial, price, target and the photo that the hunt ends with.
class IPhotoHuntTrait : public ITrait {
public:
  virtual const Ref<Sprite>& PhotoSprite() const = 0;
  virtual Ref<ItemConsumableConfig> Consumable() const = 0;
  virtual const std::vector<ProbabilityNumberPair>& ProbabilityNumberPairs() const = 0;
  virtual uint32_t Price() const = 0;
  virtual uint32_t TargetValue() const = 0;
  virtual Vector2 FocusOffset() const = 0;
  virtual float Zoom() const = 0;
  virtual const AssetReference& OverridePopupReference() const = 0;
};

class PhotoHuntTrait final : public IPhotoHuntTrait, public IAssetsHolder {
public:
  const Ref<Sprite>& PhotoSprite() const override { return _photoSprite; }
  Ref<ItemConsumableConfig> Consumable() const override { return _priceConsumable.ItemConsumableConfig; }
  const std::vector<ProbabilityNumberPair>& ProbabilityNumberPairs() const override { return probabilityNumberPairs; }
  uint32_t Price() const override { return static_cast<uint32_t>(_priceConsumable.Count); }
  uint32_t TargetValue() const override { return _targetValue; }
  Vector2 FocusOffset() const override { return _focusOffset; }
  float Zoom() const override { return _zoom; }
  const AssetReference& OverridePopupReference() const override { return _overridePopupReference; }
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_overridePopupReference});
    return assets;
  }

private:
  Ref<Sprite> _photoSprite;
  ConsumableInfo _priceConsumable;
  std::vector<ProbabilityNumberPair> probabilityNumberPairs;
  uint32_t _targetValue = 0;
  Vector2 _focusOffset;
  float _zoom = 0;
  AssetReference _overridePopupReference;

  STORED(PhotoHuntTrait, Object, _photoSprite, _priceConsumable, probabilityNumberPairs, _targetValue, _focusOffset,
         _zoom, _overridePopupReference);
};

// The rules of the hunt that need no running game.
namespace PhotoHuntUtility {

// The index, among all pairs, of the segment that a draw at `fraction` (in [0, 1]) lands on; none without a pair of
// positive weight.
std::optional<int> GetRandomIndex(const std::vector<ProbabilityNumberPair>& pairs, float fraction);
// The same from the engine's shared source.
std::optional<int> GetRandomIndex(const std::vector<ProbabilityNumberPair>& pairs);

// Two full turns and then the segment's place on the dial, in degrees.
float GetRotationAngle(int resultIndex, size_t pairCount);

// What has been collected, and the total: unsigned arithmetic, so a resource above the target reads as complete.
std::pair<uint32_t, uint32_t> GetProgress(uint32_t targetValue, uint32_t resource);
bool IsComplete(uint32_t targetValue, uint32_t resource);

}  // namespace PhotoHuntUtility

}  // namespace Tidewell
