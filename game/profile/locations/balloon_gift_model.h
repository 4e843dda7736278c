#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

enum class BalloonState { Idle, Wait, Active };
ENUM_NAMES(BalloonState, Idle, Wait, Active);

// The stored texts. What has none is logged, and counts as idle.
namespace BalloonStateConverter {

BalloonState ToEnum(std::string_view text);
std::string ToString(BalloonState state);

}  // namespace BalloonStateConverter

// The gift that comes by balloon.
class IBalloonGiftModel : public virtual IModel {
public:
  virtual BalloonState State() const = 0;
  virtual void SetState(BalloonState state) = 0;
  virtual uint32_t LastOpenTime() const = 0;
  virtual void SetLastOpenTime(uint32_t serverTime) = 0;
};

}  // namespace Tidewell
