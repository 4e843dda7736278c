#include "base/events/event.h"

#include <cstdint>
#include <list>
#include <map>

#include "base/async/scope_guard.h"

namespace Tidewell::Detail {

// Snapshots are not copies: every change is stamped with a running number, a delivery compares stamps, and entries
// leave their lists only while no delivery is under way.
class EventCore::Handlers {
public:
  static constexpr uint64_t Never = UINT64_MAX;

  struct Entry {
    std::unique_ptr<EventSlot> Slot;
    std::weak_ptr<const Object> Owner;
    uint64_t AddedAt;
    uint64_t DroppedAt = Never;
    bool HasOwner;
    bool HasHandle = true;
  };

  struct Place {
    std::list<Entry>* List;
    std::list<Entry>::iterator Position;
  };

  Place Add(std::unique_ptr<EventSlot> slot, const Object* owner, int priority) {
    const std::shared_ptr<const Object> life = owner ? owner->shared_from_this() : nullptr;
    ++_stamp;
    auto& entries = _groups.try_emplace(priority, Group{.AddedAt = _stamp, .Entries = {}}).first->second.Entries;
    entries.push_back({.Slot = std::move(slot), .Owner = life, .AddedAt = _stamp, .HasOwner = owner != nullptr});
    ++_count;
    return {&entries, std::prev(entries.end())};
  }

  void Drop(const Place& place) {
    if (place.Position->DroppedAt != Never) return;
    place.Position->DroppedAt = ++_stamp;
    --_count;
    _dropped.push_back(place);
    if (_depth == 0) Sweep();
  }

  void DropAll() {
    ++_stamp;
    for (auto& [priority, group] : _groups)
      for (Entry& entry : group.Entries) entry.DroppedAt = std::min(entry.DroppedAt, _stamp);
  }

  void Deliver(void* arguments, OnFailure onFailure) {
    ++_depth;
    const ScopeGuard leave([this] {
      if (--_depth == 0 && !_dropped.empty()) Sweep();
    });
    const uint64_t start = _stamp;
    for (auto& [priority, group] : _groups)
      if (group.AddedAt <= start) DeliverTo(group.Entries, arguments, onFailure);
  }

  bool IsEmpty() const { return _count == 0; }

private:
  struct Group {
    uint64_t AddedAt;
    std::list<Entry> Entries;
  };

  void DeliverTo(std::list<Entry>& entries, void* arguments, OnFailure onFailure) {
    const uint64_t turn = _stamp;
    for (auto entry = entries.begin(); entry != entries.end() && entry->AddedAt <= turn; ++entry) {
      if (entry->DroppedAt <= turn) continue;
      const auto owner = entry->Owner.lock();
      if (!owner && entry->HasOwner) {
        if (!entry->HasHandle) Drop({&entries, entry});
      } else if (onFailure == OnFailure::PassOn) {
        entry->Slot->Call(arguments);
      } else {
        RunReporting([&] { entry->Slot->Call(arguments); });
      }
    }
  }

  void Sweep() {
    // What a handler has captured may drop other handles as it dies, so the lists are settled first.
    std::list<Entry> dying;
    for (const Place& place : _dropped) dying.splice(dying.end(), *place.List, place.Position);
    _dropped.clear();
  }

  std::map<int, Group, std::greater<>> _groups;
  std::vector<Place> _dropped;
  uint64_t _stamp = 0;
  size_t _count = 0;
  int _depth = 0;
};

class EventCore::HandlerLink final : public Subscription::Link {
public:
  HandlerLink(const std::shared_ptr<Handlers>& handlers, Handlers::Place place) : _handlers(handlers), _place(place) {}
  ~HandlerLink() override {
    if (const auto handlers = _handlers.lock()) handlers->Drop(_place);
  }

  void Detach() override {
    if (!_handlers.expired()) _place.Position->HasHandle = false;
    _handlers.reset();
  }

private:
  std::weak_ptr<Handlers> _handlers;
  Handlers::Place _place;
};

void EventCore::Clear() {
  if (const auto handlers = std::move(_handlers)) handlers->DropAll();
}

bool EventCore::HasSubscribers() const { return _handlers && !_handlers->IsEmpty(); }

Subscription EventCore::Add(EventSlot* slot, const Object* owner, int priority) {
  std::unique_ptr<EventSlot> owned(slot);
  if (!_handlers) _handlers = std::make_shared<Handlers>();
  return Subscription(std::make_unique<HandlerLink>(_handlers, _handlers->Add(std::move(owned), owner, priority)));
}

void EventCore::Deliver(void* arguments, OnFailure onFailure) const {
  // Held, because a handler may destroy the event.
  if (const auto handlers = _handlers) handlers->Deliver(arguments, onFailure);
}

}  // namespace Tidewell::Detail
