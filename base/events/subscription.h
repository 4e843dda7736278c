#pragma once

#include <type_traits>
#include <utility>

#include "base/diagnostics/console.h"

namespace Tidewell {

// Ends a subscription when it is dropped, reset or assigned over.
class [[nodiscard]] Subscription {
public:
  // What a handle stands for. A link frees itself: once its handle lets go of it, and whoever else holds it (an
  // event's list) is done with it too.
  class Link {
  public:
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The handle is dropped: what the link stands for ends.
    virtual void Release() = 0;
    // The handle is given up, and what the link stands for goes on.
    virtual void Detach() = 0;

  protected:
    Link() = default;
    virtual ~Link() = default;

  private:
    friend class Subscriptions;
    Link* _nextInGroup = nullptr;  // Held by a group of subscriptions: the one added after it.
  };

  Subscription() = default;
  explicit Subscription(Link* link) : _link(link) {}
  Subscription(Subscription&& other) noexcept : _link(std::exchange(other._link, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    // The new link is in place before the old one ends, which may reach this handle.
    if (Link* old = std::exchange(_link, std::exchange(other._link, nullptr))) old->Release();
    return *this;
  }
  ~Subscription() { Reset(); }

  // A handle for anything else that must be undone with its owner.
  template <class Undo>
    requires std::is_invocable_v<Undo&>
  static Subscription OnEnd(Undo undo) {
    return Subscription(new UndoLink<std::decay_t<Undo>>(std::move(undo)));
  }

  void Reset() {
    if (Link* link = std::exchange(_link, nullptr)) link->Release();
  }

  // Gives up the handle: the handler stays for as long as its owner and the event live.
  void Detach() {
    if (Link* link = std::exchange(_link, nullptr)) link->Detach();
  }

  explicit operator bool() const { return _link != nullptr; }

private:
  friend class Subscriptions;

  template <class Undo>
  class UndoLink final : public Link {
  public:
    explicit UndoLink(Undo undo) : _undo(std::move(undo)) {}

    void Release() override {
      // An empty callable, such as a std::function with nothing in it, has nothing to undo.
      if constexpr (std::is_constructible_v<bool, const Undo&>) {
        if (_undo) RunReporting(_undo);
      } else {
        RunReporting(_undo);
      }
      delete this;
    }
    void Detach() override { delete this; }

  private:
    Undo _undo;
  };

  Link* _link = nullptr;
};

// The subscriptions of one owner, ended together, in the order they were added. Holding one takes no memory of its
// own: the group threads its links together.
class Subscriptions {
public:
  Subscriptions() = default;
  Subscriptions(Subscriptions&& other) noexcept
      : _first(std::exchange(other._first, nullptr)),
        _last(std::exchange(other._last, nullptr)),
        _added(std::exchange(other._added, false)) {}
  Subscriptions& operator=(Subscriptions&& other) noexcept {
    if (this == &other) return *this;
    Clear();
    _first = std::exchange(other._first, nullptr);
    _last = std::exchange(other._last, nullptr);
    _added = std::exchange(other._added, false);
    return *this;
  }
  ~Subscriptions() { Clear(); }

  void operator+=(Subscription subscription) {
    _added = true;
    Subscription::Link* link = std::exchange(subscription._link, nullptr);
    if (!link) return;
    link->_nextInGroup = nullptr;
    (_last ? _last->_nextInGroup : _first) = link;
    _last = link;
  }
  void Clear();
  // Until the next Clear, even an empty handle counts.
  bool IsEmpty() const { return !_added; }

private:
  Subscription::Link* _first = nullptr;
  Subscription::Link* _last = nullptr;
  bool _added = false;
};

}  // namespace Tidewell
