#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/object/ref.h"
#include "game/ui/rewards/consumable_effect_type.h"

namespace Tidewell {

class IItemAttachment;
class IItemConsumableAttachment;
class IPredefinedEffectElement;
class ItemConsumableConfig;
struct ConsumableAmount;
struct ConsumableInfo;

// Shows gains as icons that fly to their counters, or that fall on a spot. It changes no counts. Ask for the effect
// before the grant, so that the counters hold the gain back until it lands. Overlay effects start at a point of the
// interface, the others at a point of the map. Delays are seconds.
namespace EffectUtility {

using Attachments = std::vector<Ref<IItemConsumableAttachment>>;

inline constexpr float TurnDelay = 0.15f;

// What one icon carries.
struct Piece {
  int Index = 0;
  Ref<ItemConsumableConfig> Config;
  int Count = 0;
};

// A slot of a popup, and what it shows.
struct ElementAttachment {
  Ref<IPredefinedEffectElement> Element;
  Ref<IItemAttachment> Attachment;
};

// What the gains are, in words, for a line that goes with their flight: "+60 Coins, +1 Diamond, +24 Experience",
// each name in its form for its count.
std::string InWords(const Attachments& attachments);
// Adds a gain to those that one line will name, to the count of the same good where it is there already.
void Tally(Attachments& gains, const Ref<ItemConsumableConfig>& config, int count);

// Names all these gains in the line that rises from the spot, with whatever else the same frame's requests from there
// name: for goods that land in a storage whose card shows only how full it is, as what a mended barn holds.
void NameGains(Vector3 worldPosition, const Attachments& attachments);

// Cuts what flies to each counter into about five pieces. Experience stays whole.
std::vector<Piece> Separate(const Attachments& attachments);

// These leave out the consumables whose config shows no effect. The requests from a spot of the map name, in a line
// that rises from it, what flies to no counter of its own there, such as a key or a bird.
void CreateDefaultConsumableEffects(Vector3 worldPosition, const Attachments& attachments, float startDelay = 0,
                                    float turnDelay = TurnDelay, bool nameUncounted = true);
void CreateDefaultConsumableEffects(Vector3 worldPosition, const std::vector<ConsumableAmount>& rewards,
                                    ConsumableEffectType effectType, float startDelay = 0, float turnDelay = TurnDelay);
void CreateDefaultConsumableEffectsOverlay(Vector3 worldPosition, const Attachments& attachments, float startDelay = 0,
                                           float turnDelay = TurnDelay);
void DropSeparatedEffects(Vector3 worldPosition, const std::vector<Piece>& separated, ConsumableEffectType effectType,
                          float startDelay = 0, float turnDelay = TurnDelay);
// A scattered column for each attachment.
void CreateSprayedConsumableEffectsOverlay(Vector3 worldPosition, const Attachments& attachments);

// The pieces come up one after another, and what has no counter of its own is named, unless the caller names the
// gains itself. Deferred experience counts only when it lands.
void CreateFountainConsumableEffects(Vector3 worldPosition, const Attachments& attachments, float startDelay = 0,
                                     float turnDelay = TurnDelay, bool nameUncounted = true);
void CreateOverlayConsumableEffects(Vector3 worldPosition, const Attachments& attachments, float startDelay = 0,
                                    bool isDeferred = false);

// One icon for each entry, with its whole count.
void CreateOverlayConsumableEffects(const std::vector<ElementAttachment>& attachments, float startDelay = 0);
void CreateOverlayConsumableEffects(Vector3 worldPosition, const std::vector<Ref<IItemAttachment>>& attachments,
                                    float startDelay = 0);
void CreateDefaultDropDownConsumableEffects(Vector3 worldPosition, const std::vector<ConsumableInfo>& consumableInfos,
                                            float startDelay = 0, float stepDelay = 0.25f);

// The season's score tokens fly from a point of the interface to the score counter; without the season's token icon
// nothing flies.
void CreateBattlePassScoreEffectsOverlay(Vector3 worldPosition, int count, float startDelay = 0);

}  // namespace EffectUtility

// Grants one consumable, and flies it to its counter from a point of the interface.
struct AddConsumableWithVisualDropCommand {
  Task<> Execute() const;

  Ref<ItemConsumableConfig> Config;
  int Quantity = 0;
  Vector3 Position;
  std::string Reason;
};

}  // namespace Tidewell
