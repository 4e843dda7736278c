/*
 * Messages that let the news provider, the popup and other listeners react to news changes without
 * calling each other; the popup's social button publishes ButtonClicked with a null entry.
 */
#pragma once

#include <string>

#include "game/core/bus/base_message.h"

namespace Tidewell {
class INews;
}  // namespace Tidewell

// The news feed.
namespace Tidewell::Message::News {

struct Started : BaseMessage<Started> {
  Ref<INews> NewsItem;
};
struct Complete : BaseMessage<Complete> {
  Ref<INews> NewsItem;
};
struct HasNews : BaseMessage<HasNews> {
  bool ShowExclamation = false;
};
struct ButtonClicked : BaseMessage<ButtonClicked> {
  std::string Button;
  Ref<INews> NewsItem;
};
struct Seen : BaseMessage<Seen> {};

}  // namespace Tidewell::Message::News
