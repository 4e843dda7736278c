#pragma once

#include "game/core/services/base_service.h"

namespace Tidewell {

class IMessageService : public ServiceInterface<IMessageService> {};

// Delivers the asynchronous messages once a frame, and ends all subscriptions with the session.
class MessageService final : public BaseService, public IMessageService {
  Task<> OnRun() override;
  void OnRelease() override;

  Subscription _drain;

  STORED(MessageService, BaseService);
};

}  // namespace Tidewell
