#include "base/events/event.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>

#include "base/async/scope_guard.h"

namespace Tidewell::Detail {

// Snapshots are not copies: every change is stamped with a running number, a delivery compares stamps, and entries
// leave their lists only while no delivery is under way. The handlers of one key keep a list of their own beside the
// list of those that hear every raise; a raise aimed at keys walks those lists side by side, in the order of stamps.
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

  struct Group;

  struct Place {
    std::list<Entry>* List;
    std::list<Entry>::iterator Position;
    Group* InGroup;
    std::optional<EventKey> Key;
  };

  Place Add(std::unique_ptr<EventSlot> slot, const Object* owner, int priority, std::optional<EventKey> key) {
    const std::shared_ptr<const Object> life = owner ? owner->shared_from_this() : nullptr;
    ++_stamp;
    Group& group = _groups.try_emplace(priority, Group{.AddedAt = _stamp, .Entries = {}, .Keyed = {}}).first->second;
    auto& entries = key ? group.Keyed[*key] : group.Entries;
    entries.push_back({.Slot = std::move(slot), .Owner = life, .AddedAt = _stamp, .HasOwner = owner != nullptr});
    ++_count;
    return {&entries, std::prev(entries.end()), &group, key};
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
    const auto dropAll = [this](std::list<Entry>& entries) {
      for (Entry& entry : entries) entry.DroppedAt = std::min(entry.DroppedAt, _stamp);
    };
    for (auto& [priority, group] : _groups) {
      dropAll(group.Entries);
      for (auto& [key, entries] : group.Keyed) dropAll(entries);
    }
  }

  void Deliver(void* arguments, OnFailure onFailure, std::span<const EventKey> keys) {
    ++_depth;
    const ScopeGuard leave([this] {
      if (--_depth == 0 && !_dropped.empty()) Sweep();
    });
    const uint64_t start = _stamp;
    for (auto& [priority, group] : _groups)
      if (group.AddedAt <= start) DeliverTo(group, keys, arguments, onFailure);
  }

  bool IsEmpty() const { return _count == 0; }

  struct Group {
    uint64_t AddedAt;
    std::list<Entry> Entries;
    std::unordered_map<EventKey, std::list<Entry>> Keyed;
  };

private:
  // Where a delivery stands in one list.
  struct Cursor {
    std::list<Entry>* List;
    std::list<Entry>::iterator Next;
    std::optional<EventKey> Key;
  };

  // A raise is seldom aimed at more keys than this; beyond them the cursors take memory of their own.
  static constexpr size_t InlineCursors = 8;

  void DeliverTo(Group& group, std::span<const EventKey> keys, void* arguments, OnFailure onFailure) {
    const uint64_t turn = _stamp;
    if (keys.empty() || group.Keyed.empty()) return DeliverTo(group, turn, arguments, onFailure);

    std::array<Cursor, InlineCursors> inlineCursors;
    std::vector<Cursor> moreCursors;
    std::span<Cursor> cursors(inlineCursors);
    if (keys.size() + 1 > InlineCursors) {
      moreCursors.resize(keys.size() + 1);
      cursors = moreCursors;
    }
    size_t count = 0;
    cursors[count++] = {&group.Entries, group.Entries.begin(), std::nullopt};
    for (const EventKey key : keys) {
      const auto found = group.Keyed.find(key);
      if (found == group.Keyed.end()) continue;
      std::list<Entry>* list = &found->second;
      if (std::ranges::any_of(cursors.first(count), [list](const Cursor& cursor) { return cursor.List == list; }))
        continue;
      cursors[count++] = {list, list->begin(), key};
    }
    if (count == 1) return DeliverTo(group, turn, arguments, onFailure);

    // The lists only grow while a delivery is under way, each in the order of stamps, so the next handler is always
    // at the head of one of them.
    while (true) {
      Cursor* earliest = nullptr;
      for (Cursor& cursor : cursors.first(count))
        if (cursor.Next != cursor.List->end() && cursor.Next->AddedAt <= turn &&
            (!earliest || cursor.Next->AddedAt < earliest->Next->AddedAt))
          earliest = &cursor;
      if (!earliest) return;
      const auto entry = earliest->Next++;
      Call({earliest->List, entry, &group, earliest->Key}, turn, arguments, onFailure);
    }
  }

  void DeliverTo(Group& group, uint64_t turn, void* arguments, OnFailure onFailure) {
    auto& entries = group.Entries;
    for (auto entry = entries.begin(); entry != entries.end() && entry->AddedAt <= turn; ++entry)
      Call({&entries, entry, &group, std::nullopt}, turn, arguments, onFailure);
  }

  void Call(const Place& place, uint64_t turn, void* arguments, OnFailure onFailure) {
    const auto entry = place.Position;
    if (entry->DroppedAt <= turn) return;
    const auto owner = entry->Owner.lock();
    if (!owner && entry->HasOwner) {
      if (!entry->HasHandle) Drop(place);
    } else if (onFailure == OnFailure::PassOn) {
      entry->Slot->Call(arguments);
    } else {
      RunReporting([&] { entry->Slot->Call(arguments); });
    }
  }

  void Sweep() {
    // What a handler has captured may drop other handles as it dies, so the lists are settled first.
    std::list<Entry> dying;
    std::vector<Place> settled;
    settled.swap(_dropped);
    for (const Place& place : settled) dying.splice(dying.end(), *place.List, place.Position);
    // A key's list goes with its last handler, so that the keys of items long gone take no room.
    for (const Place& place : settled)
      if (place.Key)
        if (const auto found = place.InGroup->Keyed.find(*place.Key);
            found != place.InGroup->Keyed.end() && found->second.empty())
          place.InGroup->Keyed.erase(found);
    // The list of drops keeps its room: most drops come one at a time, and each would otherwise ask for memory.
    settled.clear();
    if (_dropped.empty()) _dropped.swap(settled);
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

Subscription EventCore::Add(EventSlot* slot, const Object* owner, int priority, const EventKey* key) {
  std::unique_ptr<EventSlot> owned(slot);
  if (!_handlers) _handlers = std::make_shared<Handlers>();
  const std::optional<EventKey> listensFor = key ? std::optional(*key) : std::nullopt;
  return Subscription(
      std::make_unique<HandlerLink>(_handlers, _handlers->Add(std::move(owned), owner, priority, listensFor)));
}

void EventCore::Deliver(void* arguments, OnFailure onFailure, std::span<const EventKey> keys) const {
  // Held, because a handler may destroy the event.
  if (const auto handlers = _handlers) handlers->Deliver(arguments, onFailure, keys);
}

}  // namespace Tidewell::Detail
