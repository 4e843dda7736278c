/*
 * Turns rewards into flight messages on the bus. Attachments are grouped by the anchor they fly
 * to, each group is cut into numbered pieces, and the number of a piece sets its place in the
 * stagger. Gains whose counter would not show what they are can also be gathered by spot and named
 * in flying text one frame later; these pending lines live in function statics shared by all calls
 * of a frame. Only the command at the end also grants the goods it shows.
 */
#include "game/ui/rewards/effect_utility.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_score_token.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/anchors/anchors_handler.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/rewards/predefined_effect_element.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

namespace EffectUtility {
namespace {

// Limits the pieces of a reward cut against its own count to five, since the size worked out in
// Cut is more than a fifth of the total. A group of several rewards can give more, as each has its
// own remainder.
constexpr int INDEX_LIMIT = 5;
constexpr float FountainStep = 0.1f;
constexpr char GAINED_KEY[] = "effects.gained";

// The index is the place in the list, so pieces that share a vector are numbered from 0 without
// gaps.
void AddPiece(std::vector<Piece>& pieces, const Ref<ItemConsumableConfig>& config, int count) {
  pieces.push_back({static_cast<int>(pieces.size()), config, count});
}

// The size comes from the total of the whole group, so its rewards are cut equally coarse. For 13
// of a single reward it is 13 / 5 + 1 = 3, which gives 3, 3, 3, 3 and 1. The added 1 keeps the
// size above zero, without which a total under five would never let the loop end. A count of zero
// or less adds no piece.
void Cut(std::vector<Piece>& pieces, const Ref<ItemConsumableConfig>& config, int count, int64_t total) {
  const int64_t size = std::max<int64_t>(total, 0) / INDEX_LIMIT + 1;
  for (int64_t left = count; left > 0; left -= size) AddPiece(pieces, config, static_cast<int>(std::min(left, size)));
}

// Experience flies as one piece whatever its count, and weighs 1 in the total so that a large
// amount does not make the other pieces coarse. With 500 experience and 8 of another reward the
// total is 9 and the size 2: one piece of 500 and four of 2.
std::vector<Piece> SeparateGroup(const Attachments& group) {
  const std::string& experience = Global::Config::Consumable::GetExperienceConfig()->Uid();
  const auto isWhole = [&](const auto& attachment) {
    return attachment->GetItemConsumableConfig()->Uid() == experience;
  };
  int64_t total = 0;
  for (const auto& attachment : group) total += isWhole(attachment) ? 1 : attachment->Count();

  std::vector<Piece> pieces;
  for (const auto& attachment : group) {
    if (!isWhole(attachment))
      Cut(pieces, attachment->GetItemConsumableConfig(), attachment->Count(), total);
    else if (attachment->Count() > 0)
      AddPiece(pieces, attachment->GetItemConsumableConfig(), attachment->Count());
  }
  return pieces;
}

std::vector<Attachments> GroupByAnchor(const Attachments& attachments, const AnchorsHandler& anchors) {
  // The two lists run in parallel: groups[i] holds what flies to met[i], in the order the anchors
  // were first met.
  std::vector<Ref<BaseAnchorTarget>> met;
  std::vector<Attachments> groups;
  for (const auto& attachment : attachments) {
    const auto anchor = anchors.GetAnchor(attachment->GetItemConsumableConfig());
    // What has no live anchor is left out here, so callers that go on with the pieces neither fly
    // it nor name it.
    if (!Alive(anchor)) continue;
    const size_t group = std::ranges::find(met, anchor) - met.begin();
    if (group == met.size()) {
      met.push_back(anchor);
      groups.emplace_back();
    }
    groups.at(group).push_back(attachment);
  }
  return groups;
}

// Does not ask ShowEffect. DropSeparatedEffects does so before it calls this, while the fountain,
// overlay and drop-down paths publish every piece they have.
void Begin(const Piece& piece, Vector3 position, EffectDelay delay, ConsumableEffectType type,
           bool isDeferred = false) {
  Message::Effect::Consumable::Begin::Publish(piece.Config, piece.Count, position, delay, nullptr, type, isDeferred);
}

// Sends the whole count as one flight, uncut. The type of the config picks the message, so
// consumables and other items reach their own listeners.
void BeginItem(const IItemAttachment& item, Vector3 position, float startDelay,
               const Ref<IPredefinedEffectElement>& element) {
  const EffectDelay delay{.StartDelay = startDelay};
  if (const auto consumable = As<ItemConsumableConfig>(item.ItemConfig()))
    Message::Effect::Consumable::Begin::Publish(consumable, item.Count(), position, delay, element,
                                                ConsumableEffectType::Overlay, false);
  else
    Message::Effect::Item::Begin::Publish(item.ItemConfig(), item.Count(), position, delay, element,
                                          ConsumableEffectType::Overlay);
}

// A gain that lands on a counter of its own, or in a storage whose card comes up for it, shows what it is. Anything
// else (a key, a bird: what no storage holds, or a booster) flies to a counter that says nothing of it.
bool LandsOnItsCounter(const Ref<ItemConsumableConfig>& config, const AnchorsHandler& anchors) {
  if (config->GetStorageKind().Intersect(StorageKind::Products()) ||
      config->GetStorageKind().Intersect(StorageKind::Silo()))
    return true;
  // The lookup of an item logs nothing: a gain whose flight finds no anchor is reported where it flies.
  const auto counter = As<ConsumableAnchorTarget>(anchors.GetAnchor(Ref<IItemConfig>(config)));
  // An anchor may be found and still be shared: it then has no config or that of other goods, so
  // the uids have to agree.
  return counter && counter->ItemConsumableConfig && counter->ItemConsumableConfig->Uid() == config->Uid();
}

// What the requests of one frame from one spot bring, named in one line: a reward is often granted in parts.
struct GainsLine {
  Vector3 Position;
  Attachments Gains;
};

std::vector<GainsLine>& PendingLines() {
  // Empty between batches, which is how AddToLine knows that no task is waiting to show it.
  static std::vector<GainsLine> lines;
  return lines;
}

// Held from the first request of a frame's lines until each of them has been read: a gift or a level that the same
// gains bring would end a line unread.
std::shared_ptr<const LineBeingRead>& PendingRead() {
  static std::shared_ptr<const LineBeingRead> read;
  return read;
}

Task<> ShowPendingLines() {
  // The wait lets later grants of the same frame join the lines.
  co_await NextFrame();
  // Both statics are emptied before any early return, so the next gain starts a batch and a task
  // of its own. A read left in its static would also stay held after the lines are gone.
  const std::vector<GainsLine> lines = std::exchange(PendingLines(), {});
  const std::shared_ptr<const LineBeingRead> read = std::exchange(PendingRead(), nullptr);
  const auto service = LocationUtility::Service();
  const auto location = service ? service->Location() : nullptr;
  // With no location to show them in, the gathered gains are dropped.
  if (!location || !Alive(location->Owner())) co_return;
  for (const GainsLine& line : lines)
    ShowFlyingTextCommand(location->Owner(), line.Position, GAINED_KEY, false,
                          {ValuePair("goods", InWords(line.Gains))})
        .HeldUntilRead(read)
        .Execute()
        .Forget();
}

// Adds a gain to the line of the spot, which the next frame shows.
void AddToLine(Vector3 worldPosition, const Ref<ItemConsumableConfig>& config, int count) {
  std::vector<GainsLine>& lines = PendingLines();
  // The first gain of a batch starts the task. It waits for the next frame before it reads the
  // list, so the gain added below is still in time.
  if (lines.empty()) {
    PendingRead() = std::make_shared<const LineBeingRead>();
    ShowPendingLines().Forget();
  }
  // Gains share a line only when their positions compare equal; another spot gets a line of its
  // own.
  auto line = std::ranges::find(lines, worldPosition, &GainsLine::Position);
  if (line == lines.end()) line = lines.insert(lines.end(), {worldPosition, {}});
  Tally(line->Gains, config, count);
}

// So a line rises from the spot where such gains come from, naming them.
void NameUncounted(Vector3 worldPosition, const std::vector<Piece>& pieces) {
  const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
  if (!Alive(anchors)) return;
  // Pieces of the same goods are added together again by Tally, so the line gives the full amount
  // and not the cut.
  for (const Piece& piece : pieces)
    if (piece.Config && piece.Count > 0 && piece.Config->ShowEffect() && !LandsOnItsCounter(piece.Config, *anchors))
      AddToLine(worldPosition, piece.Config, piece.Count);
}

float Staggered(float startDelay, float step, int index) { return startDelay + step * static_cast<float>(index); }

// Columns stand 2.5 units apart. Within a column the pieces zigzag downwards, odd ones pushed 1
// unit to the side: in column 0 the indexes 0 to 3 land at (0, 0), (1.3, -0.3), (0.6, -0.9) and
// (1.9, -1.2).
Vector3 SprayOffset(int column, int index) {
  const auto units = [](int count) { return static_cast<float>(count); };
  return {2.5f * units(column) + 0.3f * units(index) + units(index % 2), -0.3f * units(index + index / 2), 0};
}

}  // namespace

// Names gains without asking whether a counter shows them, unlike NameUncounted. Null attachments,
// those without an item config and counts of zero or less are skipped.
void NameGains(Vector3 worldPosition, const Attachments& attachments) {
  for (const auto& attachment : attachments)
    if (const auto config = attachment ? attachment->GetItemConsumableConfig() : nullptr;
        config && attachment->Count() > 0)
      AddToLine(worldPosition, config, attachment->Count());
}

// Indexes start at 0 again in each group, so flights to different counters run side by side while
// those to one counter take turns. Without a live anchors handler the result is empty and nothing
// flies. Every attachment must be non-null and have an item config.
std::vector<Piece> Separate(const Attachments& attachments) {
  const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
  if (!Alive(anchors)) return {};
  std::vector<Piece> pieces;
  for (const Attachments& group : GroupByAnchor(attachments, *anchors))
    for (const Piece& piece : SeparateGroup(group)) pieces.push_back(piece);
  return pieces;
}

void CreateDefaultConsumableEffects(Vector3 worldPosition, const Attachments& attachments, float startDelay,
                                    float turnDelay, bool nameUncounted) {
  const std::vector<Piece> pieces = Separate(attachments);
  DropSeparatedEffects(worldPosition, pieces, ConsumableEffectType::Default, startDelay, turnDelay);
  if (nameUncounted) NameUncounted(worldPosition, pieces);
}

void CreateDefaultConsumableEffects(Vector3 worldPosition, const std::vector<ConsumableAmount>& rewards,
                                    ConsumableEffectType effectType, float startDelay, float turnDelay) {
  // No anchors are looked up here. Each reward is cut against its own count, but all share one
  // vector, so the indexes run on: rewards of 3 and 2 give indexes 0 to 2 and then 3 and 4.
  // Configs of another type are skipped.
  std::vector<Piece> pieces;
  for (const auto& [config, count] : rewards)
    if (const auto goods = As<ItemConsumableConfig>(config)) Cut(pieces, goods, count, count);
  DropSeparatedEffects(worldPosition, pieces, effectType, startDelay, turnDelay);
  // Overlay flights get no line of text.
  if (effectType == ConsumableEffectType::Default || effectType == ConsumableEffectType::DefaultDropDown)
    NameUncounted(worldPosition, pieces);
}

void CreateDefaultConsumableEffectsOverlay(Vector3 worldPosition, const Attachments& attachments, float startDelay,
                                           float turnDelay) {
  DropSeparatedEffects(worldPosition, Separate(attachments), ConsumableEffectType::Overlay, startDelay, turnDelay);
}

void DropSeparatedEffects(Vector3 worldPosition, const std::vector<Piece>& separated, ConsumableEffectType effectType,
                          float startDelay, float turnDelay) {
  // All pieces carry the same start delay; the stagger travels as the index and turnDelay, for the
  // receiver to work out.
  for (const Piece& piece : separated)
    if (piece.Config->ShowEffect()) Begin(piece, worldPosition, {startDelay, piece.Index, turnDelay}, effectType);
}

void CreateSprayedConsumableEffectsOverlay(Vector3 worldPosition, const Attachments& attachments) {
  // Centres the columns on the spot: three attachments take columns -1, 0 and 1, two take -1 and
  // 0.
  int column = -static_cast<int>(attachments.size() / 2);
  for (const auto& attachment : attachments) {
    // Each attachment is separated alone, so its pieces are numbered from 0 in its own column and
    // their size does not depend on the other rewards.
    for (const Piece& piece : Separate({attachment}))
      DropSeparatedEffects(worldPosition + SprayOffset(column, piece.Index), {piece}, ConsumableEffectType::Overlay, 0,
                           0.01f);
    // Moves on even when the attachment gave no pieces, which leaves its column empty.
    ++column;
  }
}

void CreateFountainConsumableEffects(Vector3 worldPosition, const Attachments& attachments, float startDelay,
                                     float turnDelay, bool nameUncounted) {
  const std::vector<Piece> pieces = Separate(attachments);
  // Here the index counts in two places: it already lengthens the start delay by 0.1 seconds a
  // piece, and it is also sent as the turn with turnDelay.
  for (const Piece& piece : pieces)
    Begin(piece, worldPosition, {Staggered(startDelay, FountainStep, piece.Index), piece.Index, turnDelay},
          ConsumableEffectType::Default);
  if (nameUncounted) NameUncounted(worldPosition, pieces);
}

// Joins the gains as "+5 name, +2 name". The non-breaking space keeps a number and its name on one
// line, and the count goes into the choice of the name's key. Null, zero and negative entries are
// skipped, so the result may be empty.
std::string InWords(const Attachments& attachments) {
  std::string words;
  for (const auto& attachment : attachments) {
    const auto config = attachment ? attachment->GetConsumableConfig() : nullptr;
    if (!config || attachment->Count() <= 0) continue;
    if (!words.empty()) words += ", ";
    words += "+" + LocalizationUtility::ToGroupedString(attachment->Count()) + "\u00a0" +
             LocalizationUtility::Localize(ConsumableUtility::CountedNameKey(config->Uid(), attachment->Count()));
  }
  return words;
}

// Keeps one entry for each uid: 3 and then 2 of the same goods become a single 5. The entry is
// replaced by a new attachment, not altered, so whoever holds the old one sees no change. Entries
// already in the list must have an item config.
void Tally(Attachments& gains, const Ref<ItemConsumableConfig>& config, int count) {
  if (!config || count <= 0) return;
  const auto same = std::ranges::find_if(
      gains, [&](const auto& gain) { return gain->GetItemConsumableConfig()->Uid() == config->Uid(); });
  if (same == gains.end())
    gains.push_back(New<ItemConsumableAttachment>(config, count));
  else
    *same = New<ItemConsumableAttachment>(config, (*same)->Count() + count);
}

void CreateOverlayConsumableEffects(Vector3 worldPosition, const Attachments& attachments, float startDelay,
                                    bool isDeferred) {
  // The whole stagger is in the start delay; turn and turn delay stay 0.
  for (const Piece& piece : Separate(attachments))
    Begin(piece, worldPosition, {Staggered(startDelay, FountainStep, piece.Index)}, ConsumableEffectType::Overlay,
          isDeferred);
}

void CreateOverlayConsumableEffects(const std::vector<ElementAttachment>& attachments, float startDelay) {
  // Each flight starts from the present position of its own element, and all share one start
  // delay. The element must be an IUiElement.
  for (const auto& [element, attachment] : attachments)
    BeginItem(*attachment, Cast<IUiElement>(element)->GetSceneObject()->Position(), startDelay, element);
}

void CreateOverlayConsumableEffects(Vector3 worldPosition, const std::vector<Ref<IItemAttachment>>& attachments,
                                    float startDelay) {
  for (const auto& attachment : attachments) BeginItem(*attachment, worldPosition, startDelay, nullptr);
}

void CreateDefaultDropDownConsumableEffects(Vector3 worldPosition, const std::vector<ConsumableInfo>& consumableInfos,
                                            float startDelay, float stepDelay) {
  int index = 0;
  // Every entry flies uncut. Its piece index is a plain 0, because the running index is already
  // worked into the start delay.
  for (const ConsumableInfo& info : consumableInfos)
    Begin({0, info.ItemConsumableConfig, info.Count}, worldPosition, {Staggered(startDelay, stepDelay, index++)},
          ConsumableEffectType::DefaultDropDown);
}

void CreateBattlePassScoreEffectsOverlay(Vector3 worldPosition, int count, float startDelay) {
  const auto module = BattlePassLocation::ActiveModule();
  const auto config = module ? module->LocationEventConfig() : nullptr;
  const auto overrider = config ? config->SeasonViewOverrider() : nullptr;
  // Without an active module, its config or a live icon there is nothing to draw, so no message is
  // sent.
  if (!overrider || !Alive(overrider->TokenIcon())) return;
  // A fresh token made for this message, with only its icon set here.
  auto token = New<BattlePassScoreToken>();
  token->Icon = overrider->TokenIcon();
  Message::Effect::Consumable::BeginSpecial::Publish(token, count, worldPosition, EffectDelay{startDelay, 0, 0});
}

}  // namespace EffectUtility

Task<> AddConsumableWithVisualDropCommand::Execute() const {
  // The flight is announced before the grant, so counters can hold the count back before the stock
  // changes; the other way round they could show the gain before it lands. The grant is not
  // awaited, so this task's end does not mean that the grant is done.
  EffectUtility::CreateDefaultConsumableEffectsOverlay(Position, {New<ItemConsumableAttachment>(Config, Quantity, 0)});
  AddConsumablesCommand grant;
  grant.Consumables = {{Config, Quantity}};
  grant.SourceActionName = Reason;
  grant.Execute().Forget();
  return {};
}

}  // namespace Tidewell
