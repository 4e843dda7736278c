#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/time/date_time.h"
#include "game/core/bus/base_message.h"
#include "game/economy/consumables/consumable_change_reason.h"

namespace Tidewell {
enum class BeachEventType;
enum class SessionEventType;
enum class StartScreenEventType;
class ConsumableConfig;
class IAchievement;
class IAchievementStep;
class IConsumableConfig;
class IItemConsumableAttachment;
class ILocationItemModel;
class ItemConsumableConfig;
}  // namespace Tidewell

// Consumable counts, named events, loading, and what else belongs to no one feature.
namespace Tidewell::Message::Other {

struct UpdateConsumables : BaseMessage<UpdateConsumables> {
  struct Change { Ref<IConsumableConfig> Config; int PreviousCount = 0; int CurrentCount = 0; };
  std::vector<Change> Consumables; ConsumableChangeReason Reason;
};
struct Event : BaseMessage<Event> { std::string EventName; };
struct BeachEvent : BaseMessage<BeachEvent> {
  BeachEventType Type{}; std::string CustomerId; std::optional<bool> Finished;
};
struct GameLoadedMessage : BaseMessage<GameLoadedMessage> {};
struct ShowBalloonGift : BaseMessage<ShowBalloonGift> {};
struct ShopItemsNoveltyUpdated : BaseMessage<ShopItemsNoveltyUpdated> {};
struct PersistentDataUpdated : BaseMessage<PersistentDataUpdated> {};
struct BeforeReload : BaseMessage<BeforeReload> {};
struct MineEvent : BaseMessage<MineEvent> { std::string EventName; std::string ToolUid; };
struct MineCollectOreEvent : BaseMessage<MineCollectOreEvent> { int Amount = 0; };
struct ConsumableLens : BaseMessage<ConsumableLens> { Ref<ItemConsumableConfig> Config; };
struct SpentConsumables : BaseMessage<SpentConsumables> {
  struct Spent { Ref<ItemConsumableConfig> Config; int Count = 0; };
  std::vector<Spent> Consumables;
};
struct NotEnoughConsumables : BaseMessage<NotEnoughConsumables> {
  struct Shortage { Ref<ItemConsumableConfig> Config; int DeltaCount = 0; int Count = 0; };
  std::vector<Shortage> Consumables;
};
struct RegattaTaskComplete : BaseMessage<RegattaTaskComplete> { int Score = 0; };
struct PaddlerArrive : BaseMessage<PaddlerArrive> { Ref<ILocationItemModel> LocationItemModel; };
struct ExpeditionEvent : BaseMessage<ExpeditionEvent> { std::string Type; DateTime Time; };
struct LocationCloseEvent : BaseMessage<LocationCloseEvent> { std::string LocationUid; };
struct StopConditionAction : BaseMessage<StopConditionAction> { std::string ActionUid; };
struct ChestOpened : BaseMessage<ChestOpened> {
  std::string ChestId; std::vector<Ref<IItemConsumableAttachment>> Attachments;
};
struct TimeLapsChanged : BaseMessage<TimeLapsChanged> {
  int64_t Full = 0;  // In seconds.
  int64_t Delta = 0;  // In seconds.
};
struct QuestTutorial : BaseMessage<QuestTutorial> {
  std::string Type; std::string Subtype; bool IsHard = false; bool IsNew = false;
};
struct SessionEvent : BaseMessage<SessionEvent> { SessionEventType Type{}; };
struct ApplicationLaunched : BaseMessage<ApplicationLaunched> {
  double Duration = 0;  // In milliseconds.
};
struct GameLoadingStep : BaseAsyncMessage<GameLoadingStep> {
  std::string Subtype; std::string Step; bool Completed = false;
};
struct PlayerIdentifierEvent : BaseMessage<PlayerIdentifierEvent> { std::string Subtype; std::string Id; };
struct StartScreenEvent : BaseMessage<StartScreenEvent> { StartScreenEventType Type{}; };
struct TutorialMovieEvent : BaseMessage<TutorialMovieEvent> { bool Shown = false; std::string HeaderKey; };
struct LensClickedMessage : BaseMessage<LensClickedMessage> { Ref<ConsumableConfig> Config; };

namespace Achievements {
struct Updated : BaseMessage<Updated> { Ref<IAchievement> Achievement; };
struct Initialized : BaseMessage<Initialized> {};
struct Got : BaseMessage<Got> { Ref<IAchievement> Achievement; Ref<IAchievementStep> Step; };
struct Taken : BaseMessage<Taken> { Ref<IAchievement> Achievement; Ref<IAchievementStep> Step; };
}  // namespace Achievements

namespace LoadingScreen {
struct Start : BaseMessage<Start> {};
struct End : BaseMessage<End> {};
}  // namespace LoadingScreen

namespace Thimbles {
struct Play : BaseMessage<Play> {};
}  // namespace Thimbles

}  // namespace Tidewell::Message::Other
