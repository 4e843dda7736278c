/*
 * Declares the bus messages that follow an ad promotion from offer to reward and the mediation
 * network behind it. Each type derives from BaseMessage of itself, so publishing and subscribing
 * go through the type's own name. Messages about one offer carry its AdPromotion, while the two
 * load results carry an ad type instead. The payload classes are only declared here, so a handler
 * that looks inside one has to include its header.
 */
#pragma once

#include <string>

#include "game/analytics/advertising/ad_type.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
class AdPromotion;
class AdPromotionalConfig;
class MediationAdInfo;
}  // namespace Tidewell

// The life of an ad promotion, and what the mediation SDK reports.
namespace Tidewell::Message::Advertising {

struct UpdateAll : BaseMessage<UpdateAll> {};
struct BankElementVisibilityChange : BaseMessage<BankElementVisibilityChange> {};
struct Update : BaseMessage<Update> {
  Ref<AdPromotionalConfig> Config;
};
struct Activated : BaseMessage<Activated> {
  Ref<AdPromotion> Promotion;
};
struct UiTap : BaseMessage<UiTap> {
  Ref<AdPromotion> Promotion;
};
struct Open : BaseMessage<Open> {
  Ref<AdPromotion> Promotion;
};
struct UiElementShown : BaseMessage<UiElementShown> {
  Ref<AdPromotion> Promotion;
};
struct Canceled : BaseMessage<Canceled> {
  Ref<AdPromotion> Promotion;
};
struct Interrupted : BaseMessage<Interrupted> {
  Ref<AdPromotion> Promotion;
};
struct Finished : BaseMessage<Finished> {
  Ref<AdPromotion> Promotion;
  Ref<MediationAdInfo> AdInfo;
  int Counter = 0;
};
struct Reward : BaseMessage<Reward> {
  Ref<AdPromotion> Promotion;
  Ref<MediationAdInfo> AdInfo;
};
struct FailedDisplayError : BaseMessage<FailedDisplayError> {
  Ref<AdPromotion> Promotion;
  Ref<MediationAdInfo> AdInfo;
  std::string ErrorType;
};

namespace Mediation {
struct Initialize : BaseMessage<Initialize> {};
struct InitializedSuccess : BaseMessage<InitializedSuccess> {};
struct Load : BaseMessage<Load> {
  Ref<AdPromotion> Promotion;
};
struct Display : BaseMessage<Display> {
  Ref<AdPromotion> Promotion;
};
struct LoadSuccess : BaseMessage<LoadSuccess> {
  // The type is written in full because the field takes the same name, which would otherwise
  // change what AdType means inside the struct.
  Tidewell::AdType AdType{};
  Ref<MediationAdInfo> AdInfo;
};
struct LoadFailed : BaseMessage<LoadFailed> {
  Tidewell::AdType AdType{};
};
struct DisplaySuccess : BaseMessage<DisplaySuccess> {
  Ref<AdPromotion> Promotion;
  Ref<MediationAdInfo> AdInfo;
};
struct Clicked : BaseMessage<Clicked> {
  Ref<AdPromotion> Promotion;
  Ref<MediationAdInfo> AdInfo;
};
struct Dismiss : BaseMessage<Dismiss> {
  Ref<AdPromotion> Promotion;
  Ref<MediationAdInfo> AdInfo;
};
}  // namespace Mediation

}  // namespace Tidewell::Message::Advertising
