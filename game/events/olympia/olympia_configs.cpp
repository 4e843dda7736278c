/*
 * Answers what the leaderboard event's configs are asked for: popup assets, rewards by place, map
 * pointers and a map seed. The getters only read stored fields; NewSeed alone changes one.
 */
#include "game/events/olympia/olympia_configs.h"

#include "base/math/random.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/narrative/reflexes/i_reflex.h"

namespace Tidewell {

std::vector<AssetUid> OlympiaConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_tokenInfoPopupReference, _leaderboardInfoPopupReference, _leaderboardPopupReference,
                        _rewardsPopupReference});
  return assets;
}

std::vector<ConsumableInfo> OlympiaLocationRewards::GetRewardsByPlace(int place) const {
  return PlaceBandReward::OfPlace(_rewards, place);
}

Ref<OlympiaLocationRewards> OlympiaLocationConfig::Rewards() const {
  // Missing rewards give null, which callers must allow for, while rewards of another type throw,
  // so the two cases are not confused.
  const Ref<ILocationRewards>& rewards = LocationRewards();
  if (!rewards) return nullptr;
  auto olympia = As<OlympiaLocationRewards>(rewards);
  if (!olympia) throw InvalidCastError("The leaderboard event's rewards are not rewards by place");
  return olympia;
}

const AssetReference& OlympiaLocationConfig::GetPointerByDirection(PointerDirection direction) const {
  // Each direction maps to the corner an eighth of a turn clockwise from it: Left to upper left,
  // Up to upper right. A value outside the enum matches no case and reaches the throw.
  switch (direction) {
    case PointerDirection::Left:
      return _pointerUpperLeft;
    case PointerDirection::Up:
      return _pointerUpperRight;
    case PointerDirection::Right:
      return _pointerDownRight;
    case PointerDirection::Down:
      return _pointerDownLeft;
  }
  throw std::out_of_range(Format("direction: {} is no direction", static_cast<int>(direction)));
}

// The low 32 bits are kept and read as a signed number, so a seed can be negative: all 32 bits set
// give -1.
void OlympiaLocationConfig::NewSeed() {
  // From the game's own chances, so that a run under a fixed seed lays out the same map each time.
  _seed = static_cast<int>(static_cast<uint32_t>(Engine::Current().GetRandom().NextBits()));
}

REGISTER_STORED(OlympiaConfig);
REGISTER_STORED(RandomLocationItemGroup);
REGISTER_STORED(RandomLocationRoom);
REGISTER_STORED(StartRandomLocationRoom);
REGISTER_STORED(FinishRandomLocationRoom);
REGISTER_STORED(BaseRandomLocationRoom);
REGISTER_STORED(OlympiaLocationRewards);
REGISTER_CHECKED_STORED(OlympiaLocationConfig);
REGISTER_STORED(OlympiaLocationDescriptionConfig);

}  // namespace Tidewell
