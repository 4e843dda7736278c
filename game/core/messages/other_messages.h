#pragma once

#include <cstdint>
#include <string>

#include "game/core/bus/base_message.h"

// Named events, loading, reloads and the clock: what belongs to no one feature. A feature's own messages in this
// namespace live beside the feature.
namespace Tidewell::Message::Other {

struct Event : BaseMessage<Event> { std::string EventName; };
struct GameLoadedMessage : BaseMessage<GameLoadedMessage> {};
struct PersistentDataUpdated : BaseMessage<PersistentDataUpdated> {};
struct BeforeReload : BaseMessage<BeforeReload> {};
struct LocationCloseEvent : BaseMessage<LocationCloseEvent> { std::string LocationUid; };
struct TimeLapsChanged : BaseMessage<TimeLapsChanged> {
  int64_t Full = 0;  // In seconds.
  int64_t Delta = 0;  // In seconds.
};
struct ApplicationLaunched : BaseMessage<ApplicationLaunched> {
  double Duration = 0;  // In milliseconds.
};
struct GameLoadingStep : BaseAsyncMessage<GameLoadingStep> {
  std::string Subtype; std::string Step; bool Completed = false;
};
struct PlayerIdentifierEvent : BaseMessage<PlayerIdentifierEvent> { std::string Subtype; std::string Id; };

namespace LoadingScreen {
struct Start : BaseMessage<Start> {};
struct End : BaseMessage<End> {};
}  // namespace LoadingScreen

}  // namespace Tidewell::Message::Other
