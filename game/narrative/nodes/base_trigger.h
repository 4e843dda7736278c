#pragma once

#include "base/events/bind.h"
#include "game/narrative/nodes/node.h"

namespace Tidewell {

// Notices that something has happened, and calls its host back.
class ITrigger : public virtual INode {
public:
  virtual void SetCallback(Action callback) = 0;
  // The priority with which it subscribes to its message.
  virtual int Priority() const = 0;
  virtual void SetPriority(int priority) = 0;
  // An inactive trigger stays subscribed, but does not call back.
  virtual bool IsActive() const = 0;
  virtual void SetActive(bool isActive) = 0;
};

// A trigger that offers an amount with each raise: a host reads it inside its callback. Outside a raise it is 0.
template <class T>
class IValueProvider : public virtual Object {
public:
  virtual T Value() const = 0;
};

// A trigger subscribes in OnInitialize, unsubscribes in OnRelease, and calls Raise when its message matches.
class BaseTrigger : public Node, public virtual ITrigger {
public:
  void SetCallback(Action callback) final {
    _callback = callback ? std::make_shared<const Action>(std::move(callback)) : nullptr;
  }
  int Priority() const final { return _priority; }
  void SetPriority(int priority) final { _priority = priority; }
  bool IsActive() const override { return !_isDisabled; }
  void SetActive(bool isActive) override { _isDisabled = !isActive; }

protected:
  void Raise() const;

private:
  // Shared, so that a raise holds on to it for the price of a count: a sweep raises hundreds of triggers in a frame.
  std::shared_ptr<const Action> _callback;
  int _priority = 0;
  bool _isDisabled = false;

  STORED(BaseTrigger, Node);
};

using Triggers = std::vector<Ref<ITrigger>>;

struct TriggerExtensions {
  static void Initialize(const Ref<ITrigger>& trigger, const Ref<SharedData>& sharedData, const Action& callback,
                         int priority = 0);
  static void Initialize(const Triggers& triggers, const Ref<SharedData>& sharedData, const Action& callback,
                         int priority = 0);
  static void SetTriggersActivity(const Triggers& triggers, bool isActive);
  static Triggers Duplicate(const Triggers& triggers);
};

}  // namespace Tidewell
