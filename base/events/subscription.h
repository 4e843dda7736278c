#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Tidewell {

// Ends a subscription when it is dropped, reset or assigned over.
class [[nodiscard]] Subscription {
public:
  // What a handle holds; its destructor unsubscribes.
  class Link {
  public:
    virtual ~Link() = default;
    virtual void Detach() = 0;
  };

  Subscription() = default;
  explicit Subscription(std::unique_ptr<Link> link) : _link(std::move(link)) {}

  // A handle for anything else that must be undone with its owner.
  static Subscription OnEnd(std::function<void()> undo);

  void Reset() { _link.reset(); }

  // Gives up the handle: the handler stays for as long as its owner and the event live.
  void Detach();

  explicit operator bool() const { return _link != nullptr; }

private:
  std::unique_ptr<Link> _link;
};

// The subscriptions of one owner, ended together.
class Subscriptions {
public:
  void operator+=(Subscription subscription) { _items.push_back(std::move(subscription)); }
  void Clear();
  bool IsEmpty() const { return _items.empty(); }

private:
  std::vector<Subscription> _items;
};

}  // namespace Tidewell
