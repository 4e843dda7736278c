#pragma once

#include <cstdint>
#include <span>
#include <tuple>

#include "base/events/bind.h"
#include "base/events/subscription.h"

namespace Tidewell {

// What a raise may be aimed at, such as the ids of the items it concerns.
using EventKey = uint32_t;

namespace Detail {

class EventSlot;

// All of an event that does not depend on its arguments.
class EventCore {
public:
  EventCore() = default;
  EventCore(const EventCore&) = delete;
  EventCore& operator=(const EventCore&) = delete;

  // Drops every handler, as if each handle had been dropped.
  void Clear();
  bool HasSubscribers() const;

protected:
  enum class OnFailure { PassOn, Report };
  // Whom a raise calls: as each priority's turn comes, those that listen then, one dropped during that turn
  // included; or those that listened as the raise began and still do when their call comes.
  enum class Roster { AtEachTurn, AtRaise };

  Subscription Add(EventSlot* slot, const Object* owner, int priority, const EventKey* key = nullptr);
  void Deliver(void* arguments, OnFailure onFailure, Roster roster = Roster::AtEachTurn,
               std::span<const EventKey> keys = {}) const;

private:
  friend class EventSlot;
  class Handlers;
  struct SlotList;
  struct Group;

  std::shared_ptr<Handlers> _handlers;
};

// One subscribed handler, with its argument types erased. It is all the memory that a subscription takes: it lies in
// its event's list and is its handle's link as well, and whichever of the two lets go of it last frees it.
class EventSlot : public Subscription::Link {
public:
  ~EventSlot() override = default;

  virtual void Call(void* arguments) = 0;

  void Release() final;
  void Detach() final;

protected:
  EventSlot() = default;
  // Destroys the handler, and whatever it holds, ahead of the slot: when the event goes and the handle stays.
  virtual void DestroyHandler() = 0;

private:
  friend class EventCore;

  // Its event's handlers; null once they are gone, when only the handle holds the slot.
  EventCore::Handlers* _handlers = nullptr;
  std::weak_ptr<const Object> _owner;
  EventSlot* _previous = nullptr;
  EventSlot* _next = nullptr;
  EventSlot* _nextDropped = nullptr;
  EventCore::SlotList* _list = nullptr;
  EventCore::Group* _group = nullptr;
  uint64_t _addedAt = 0;
  uint64_t _droppedAt = UINT64_MAX;
  EventKey _key = 0;
  bool _keyed = false;
  bool _hasOwner = false;
  bool _hasHandle = true;
};

}  // namespace Detail

// Calls its handlers at once and re-entrantly: highest priority first, then in the order of subscription. The
// handlers of a priority are a snapshot taken when its turn comes, so one that is added from then on is not called
// and one that is dropped from then on still is, provided that its owner lives. Raising allocates nothing.
//
// A handler may listen for one key only: it is called by the raises aimed at that key, in its place among the
// others, and a raise costs nothing for the handlers of other keys.
template <class... Args>
class Event : public Detail::EventCore {
public:
  // `handler` is a method of `owner` or a lambda, taking all arguments or none; a task that it returns is forgotten.
  // The owner is held weakly and kept alive for the call.
  template <class Owner, class Handler>
    requires std::is_base_of_v<Object, Owner>
  Subscription Subscribe(Owner* owner, Handler handler, int priority = 0) {
    return Add(new Slot<Owner, Handler>(owner, std::move(handler)), owner, priority);
  }

  template <class Owner, class Handler>
  Subscription Subscribe(const Ref<Owner>& owner, Handler handler, int priority = 0) {
    return Subscribe(&*owner, std::move(handler), priority);
  }

  // For a handler that needs no owner: all it captures is owned by it, or outlives the handle and any delivery.
  template <class Handler>
    requires(std::is_invocable_v<Handler&, const Args&...> || std::is_invocable_v<Handler&>)
  Subscription Subscribe(Handler handler, int priority = 0) {
    return Add(new Slot<void, Handler>(nullptr, std::move(handler)), nullptr, priority);
  }

  // As Subscribe, for the raises aimed at `key` only.
  template <class Owner, class Handler>
    requires std::is_base_of_v<Object, Owner>
  Subscription SubscribeFor(EventKey key, Owner* owner, Handler handler, int priority = 0) {
    return Add(new Slot<Owner, Handler>(owner, std::move(handler)), owner, priority, &key);
  }

  template <class Owner, class Handler>
  Subscription SubscribeFor(EventKey key, const Ref<Owner>& owner, Handler handler, int priority = 0) {
    return SubscribeFor(key, &*owner, std::move(handler), priority);
  }

  // A handler's failure ends the delivery and reaches the caller.
  void Invoke(const Args&... args) const { Raise(OnFailure::PassOn, {}, args...); }

  // Also calls the handlers of each of `keys`, once each however often a key is named.
  void InvokeFor(std::span<const EventKey> keys, const Args&... args) const { Raise(OnFailure::PassOn, keys, args...); }

  // A handler's failure is reported, and the other handlers still run.
  void InvokeReporting(const Args&... args) const { Raise(OnFailure::Report, {}, args...); }

  void InvokeReportingFor(std::span<const EventKey> keys, const Args&... args) const {
    Raise(OnFailure::Report, keys, args...);
  }

  // As InvokeReporting, for a raise that was decided earlier, as a queued one: it calls those that listened when it
  // began and still listen when their turn comes, none that came meanwhile and none that has been dropped.
  void InvokeReportingListeners(const Args&... args) const {
    Arguments arguments(args...);
    Deliver(&arguments, OnFailure::Report, Roster::AtRaise);
  }

private:
  using Arguments = std::tuple<const Args&...>;

  template <class Owner, class Handler>
  class Slot final : public Detail::EventSlot {
  public:
    Slot(Owner* owner, Handler handler) : _owner(owner), _handler(std::move(handler)) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    ~Slot() override { DestroyHandler(); }

    void Call(void* arguments) override {
      std::apply([this](const Args&... args) { Detail::RunHandler(_owner, _handler, args...); },
                 *static_cast<Arguments*>(arguments));
    }

  private:
    void DestroyHandler() override {
      if (std::exchange(_alive, false)) _handler.~Handler();
    }

    Owner* _owner;
    union {
      Handler _handler;
    };
    bool _alive = true;
  };

  void Raise(OnFailure onFailure, std::span<const EventKey> keys, const Args&... args) const {
    Arguments arguments(args...);
    Deliver(&arguments, onFailure, Roster::AtEachTurn, keys);
  }
};

}  // namespace Tidewell
