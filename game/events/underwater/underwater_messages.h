/*
 * Declares the messages that tell of the underwater event's progress, its leaderboard and its
 * rewards. Each struct derives from BaseMessage with itself as the argument, so a listener
 * subscribes to one type and gets nothing of the others. Some are bare signals whose type says it
 * all, and the rest carry a few fields.
 */
#pragma once

#include <string>

#include "game/core/bus/base_message.h"

namespace Tidewell {
// Names are enough here, since the messages hold these types only through Ref.
class AttachmentContainer;
class ILocationItemConfig;
class IUnderwaterTopData;
}  // namespace Tidewell

// The underwater event and its competition.
namespace Tidewell::Message::Underwater {

struct DivingDepthChanged : BaseMessage<DivingDepthChanged> {
  int Depth = 0;
  bool Force = false;
};
struct UpdateTop : BaseMessage<UpdateTop> {
  Ref<IUnderwaterTopData> Top;
};
struct StartEventPopupShowed : BaseMessage<StartEventPopupShowed> {};
struct StartEventPopupClosed : BaseMessage<StartEventPopupClosed> {};
struct CompleteEvent : BaseMessage<CompleteEvent> {};
struct TopPopupScrollToStart : BaseMessage<TopPopupScrollToStart> {};
struct CloseTopPopup : BaseMessage<CloseTopPopup> {};
struct LeaderboardBathyscapheMoveEnd : BaseMessage<LeaderboardBathyscapheMoveEnd> {};
struct PlayerJoinRoom : BaseMessage<PlayerJoinRoom> {};
struct SubmarineStartMove : BaseMessage<SubmarineStartMove> {};
struct SubmarineEndMove : BaseMessage<SubmarineEndMove> {};
struct BombTutorSeen : BaseMessage<BombTutorSeen> {};
struct OpenTopPopup : BaseMessage<OpenTopPopup> {
  std::string Source;
};
struct OpenFromMainUI : BaseMessage<OpenFromMainUI> {
  std::string Source;
};
struct LeaderboardButtonsState : BaseMessage<LeaderboardButtonsState> {
  bool Enabled = false;
};
struct GiveConsumables : BaseMessage<GiveConsumables> {
  Ref<AttachmentContainer> ConfigAttachmentContainer;
  Ref<ILocationItemConfig> ParentConfig;
};
// Both fields are plain ints, so the compiler does not notice when a publisher swaps them.
struct GivePersonalRewards : BaseMessage<GivePersonalRewards> {
  int RewardId = 0;
  int RewardPoints = 0;
};
struct LeaderboardBathyscapheMove : BaseMessage<LeaderboardBathyscapheMove> {
  float Value = 0;
};
struct GiveFinalRewards : BaseMessage<GiveFinalRewards> {
  int Place = 0;
};

namespace Bomb::Place {
// Names as general as these need the nested namespace to stay apart from other messages.
struct Submit : BaseMessage<Submit> {};
struct Cancel : BaseMessage<Cancel> {};
}  // namespace Bomb::Place

}  // namespace Tidewell::Message::Underwater
