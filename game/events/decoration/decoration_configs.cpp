/*
 * Judges which phase a token count falls in, which phase's reward is current, and which sprite
 * belongs to a style. Phases reads the player's count once and hands it to PhasesFor, which asks
 * StatusFor of each phase; CurrentRewardPhaseOf then picks from such a list.
 */
#include "game/events/decoration/decoration_configs.h"

#include <algorithm>

#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/decoration/decoration_location_logic.h"

namespace Tidewell {

// Reaching a threshold is enough to pass it. With a start of 10 and a goal of 30, a count of 9 is
// Locked, 10 and 29 are InProgress, and 30 is Completed.
DecorationEventPhaseStatus DecorationEventPhase::StatusFor(int count) const {
  if (count < _startPhaseTokens) return DecorationEventPhaseStatus::Locked;
  if (count < _needTokensForComplete) return DecorationEventPhaseStatus::InProgress;
  return DecorationEventPhaseStatus::Completed;
}

std::vector<DecorationPhaseStatus> DecorationEventPhasesConfig::Phases() const {
  // Without a key consumable the phases are judged as for a player who has none.
  const int count = _keyConsumableConfig ? ConsumableUtility::GetConsumableCount(_keyConsumableConfig->Uid()) : 0;
  return PhasesFor(count);
}

std::vector<DecorationPhaseStatus> DecorationEventPhasesConfig::PhasesFor(int count) const {
  std::vector<DecorationPhaseStatus> phases;
  phases.reserve(_phases.size());
  // The entries point into `_phases`, so the loop must go by reference, and the result is valid
  // only while this config and its list stay as they are.
  for (const auto& phase : _phases) phases.push_back({&phase, phase.StatusFor(count)});
  return phases;
}

const DecorationEventPhase* CurrentRewardPhaseOf(const std::vector<DecorationPhaseStatus>& phases) {
  const auto found = std::ranges::find(phases, DecorationEventPhaseStatus::InProgress, &DecorationPhaseStatus::Status);
  if (found != phases.end()) return found->PhaseConfig;
  return phases.empty() ? nullptr : phases.back().PhaseConfig;
}

namespace {

// If several entries share the id, the first one wins.
Ref<Sprite> SpriteOf(const std::vector<DecorationEventItemConfig::SerializableStateSpriteContainer>& entries,
                     const std::string& stateId) {
  const auto found =
      std::ranges::find(entries, stateId, &DecorationEventItemConfig::SerializableStateSpriteContainer::StateId);
  return found == entries.end() ? nullptr : found->Sprite;
}

}  // namespace

Ref<Sprite> DecorationEventItemConfig::GetIconByStateId(const std::string& stateId) const {
  return SpriteOf(_iconSpritesData, stateId);
}

Ref<Sprite> DecorationEventItemConfig::GetStateSpriteByStateId(const std::string& stateId) const {
  return SpriteOf(_stateSpritesData, stateId);
}

// Index 0 gives "state_1", index 2 gives "state_3".
std::string DecorationEventUtility::GetStateIdByIndex(int index) { return STATE_ID_PREFIX + std::to_string(index + 1); }

REGISTER_CHECKED_STORED(DecorationLocationConfig);
REGISTER_STORED(DecorationProgressConfig);
REGISTER_STORED(DecorationEventLocationDescriptionConfig);
REGISTER_STORED(DecorationEventPhasesConfig);
REGISTER_STORED(DecorationEventItemConfig);

}  // namespace Tidewell
