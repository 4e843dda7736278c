#pragma once

#include "base/object/object.h"

namespace Tidewell {

class IAnalyticsEventContainer;

// One analytics system behind the service.
class IAnalyticsTracker : public virtual Object {
public:
  virtual void Initialize() = 0;
  virtual void Send(const Ref<IAnalyticsEventContainer>& eventContainer) = 0;
};

class BaseAnalyticTracker : public IAnalyticsTracker {
public:
  void Initialize() override {}
};

// Our own backend: the event joins the sender's queue.
class KwlAnalyticsTracker final : public BaseAnalyticTracker {
public:
  void Send(const Ref<IAnalyticsEventContainer>& eventContainer) override;
};

// The mobile analytics SDK, which takes every value as text.
class FirebaseAnalyticsTracker final : public BaseAnalyticTracker {
public:
  void Send(const Ref<IAnalyticsEventContainer>& eventContainer) override;
};

}  // namespace Tidewell
