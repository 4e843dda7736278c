#pragma once

#include "game/core/bus/base_message.h"

namespace Tidewell {
class IAbTestingModel;
}  // namespace Tidewell

// The player's A/B tests.
namespace Tidewell::Message::AbTestData {

struct Updated : BaseMessage<Updated> {
  Ref<IAbTestingModel> AbTests;
};

}  // namespace Tidewell::Message::AbTestData
