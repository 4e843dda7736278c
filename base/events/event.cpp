#include "base/events/event.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/async/scope_guard.h"

namespace Tidewell::Detail {

// The slots of one list, threaded through the slots themselves.
struct EventCore::SlotList {
  EventSlot* First = nullptr;
  EventSlot* Last = nullptr;

  bool IsEmpty() const { return First == nullptr; }

  void Append(EventSlot* slot) {
    slot->_previous = Last;
    slot->_next = nullptr;
    (Last ? Last->_next : First) = slot;
    Last = slot;
  }

  void Remove(EventSlot* slot) {
    (slot->_previous ? slot->_previous->_next : First) = slot->_next;
    (slot->_next ? slot->_next->_previous : Last) = slot->_previous;
    slot->_previous = slot->_next = nullptr;
  }
};

// The handlers of one priority. The handlers of one key keep a list of their own beside the list of those that hear
// every raise.
struct EventCore::Group {
  int Priority = 0;
  uint64_t AddedAt = 0;
  SlotList Entries;
  std::unordered_map<EventKey, SlotList> Keyed;
  Group* Next = nullptr;  // The group of the next lower priority.
};

// Snapshots are not copies: every change is stamped with a running number, a delivery compares stamps, and slots
// leave their lists only while no delivery is under way. A raise aimed at keys walks the lists of those keys and the
// list of every raise side by side, in the order of stamps.
//
// Most events have handlers of one priority only, so the first group lies here and others are made when needed.
class EventCore::Handlers : public std::enable_shared_from_this<Handlers> {
public:
  static constexpr uint64_t Never = UINT64_MAX;

  Handlers() = default;
  Handlers(const Handlers&) = delete;
  Handlers& operator=(const Handlers&) = delete;

  // The slots whose handles are gone go with their handlers; those still held keep their memory for the handle,
  // but not their handlers. What a handler has captured may drop other handles as it dies, so every slot is settled
  // before any is destroyed.
  ~Handlers() {
    _tearingDown = true;
    EventSlot* all = nullptr;
    EventSlot** end = &all;
    ForEachList([&](SlotList& list) {
      for (EventSlot* slot = list.First; slot; slot = slot->_next) {
        *end = slot;
        end = &slot->_nextDropped;
      }
    });
    *end = nullptr;
    for (EventSlot* slot = all; slot; slot = slot->_nextDropped) slot->DestroyHandler();
    for (EventSlot* slot = all; slot;) {
      EventSlot* next = slot->_nextDropped;
      if (slot->_hasHandle) {
        slot->_handlers = nullptr;
        slot->_nextDropped = nullptr;
        slot->_previous = slot->_next = nullptr;
      } else {
        delete slot;
      }
      slot = next;
    }
    for (Group* group = _head; group;) {
      Group* next = group->Next;
      if (group != &_first) delete group;
      group = next;
    }
  }

  void Add(EventSlot* slot, const Object* owner, int priority, const EventKey* key) {
    if (owner) slot->_owner = owner->shared_from_this();
    ++_stamp;
    Group& group = GroupOf(priority);
    SlotList& list = key ? group.Keyed[*key] : group.Entries;
    slot->_handlers = this;
    slot->_list = &list;
    slot->_group = &group;
    slot->_addedAt = _stamp;
    slot->_hasOwner = owner != nullptr;
    if (key) {
      slot->_key = *key;
      slot->_keyed = true;
    }
    list.Append(slot);
    ++_count;
  }

  void Drop(EventSlot* slot) {
    if (slot->_droppedAt != Never) return;
    slot->_droppedAt = ++_stamp;
    --_count;
    slot->_nextDropped = nullptr;
    (_lastDropped ? _lastDropped->_nextDropped : _firstDropped) = slot;
    _lastDropped = slot;
    if (_depth == 0) Sweep();
  }

  void DropAll() {
    ++_stamp;
    ForEachList([this](SlotList& list) {
      for (EventSlot* slot = list.First; slot; slot = slot->_next)
        slot->_droppedAt = std::min(slot->_droppedAt, _stamp);
    });
  }

  void Deliver(void* arguments, OnFailure onFailure, Roster roster, std::span<const EventKey> keys) {
    ++_depth;
    const ScopeGuard leave([this] {
      if (--_depth == 0 && _firstDropped) Sweep();
    });
    const uint64_t start = _stamp;
    // A group made meanwhile is stamped later, and its handlers are not of this raise.
    for (Group* group = _head; group; group = group->Next)
      if (group->AddedAt <= start)
        DeliverTo(*group, keys, arguments, onFailure, roster == Roster::AtRaise ? Turn{start, Never - 1} : Turn{});
  }

  bool IsEmpty() const { return _count == 0; }
  bool IsTearingDown() const { return _tearingDown; }

private:
  // Which handlers a priority's turn calls: those added up to `Added`, less those dropped up to `Dropped`. Both are
  // the stamp at the turn's start unless the raise says otherwise.
  struct Turn {
    uint64_t Added = Never;
    uint64_t Dropped = Never;
  };

  // Where a delivery stands in one list.
  struct Cursor {
    SlotList* List;
    EventSlot* Next;
  };

  // A raise is seldom aimed at more keys than this; beyond them the cursors take memory of their own.
  static constexpr size_t InlineCursors = 8;

  Group& GroupOf(int priority) {
    Group** place = &_head;
    while (*place && (*place)->Priority > priority) place = &(*place)->Next;
    if (*place && (*place)->Priority == priority) return **place;
    Group* group = _head ? new Group : &_first;
    group->Priority = priority;
    group->AddedAt = _stamp;
    group->Next = *place;
    *place = group;
    return *group;
  }

  template <class Visit>
  void ForEachList(Visit visit) {
    for (Group* group = _head; group; group = group->Next) {
      visit(group->Entries);
      for (auto& [key, list] : group->Keyed) visit(list);
    }
  }

  void DeliverTo(Group& group, std::span<const EventKey> keys, void* arguments, OnFailure onFailure, Turn turn) {
    if (turn.Added == Never) turn.Added = _stamp;
    if (turn.Dropped == Never) turn.Dropped = _stamp;
    if (keys.empty() || group.Keyed.empty()) return DeliverTo(group.Entries, turn, arguments, onFailure);

    std::array<Cursor, InlineCursors> inlineCursors;
    std::vector<Cursor> moreCursors;
    std::span<Cursor> cursors(inlineCursors);
    if (keys.size() + 1 > InlineCursors) {
      moreCursors.resize(keys.size() + 1);
      cursors = moreCursors;
    }
    size_t count = 0;
    cursors[count++] = {&group.Entries, group.Entries.First};
    for (const EventKey key : keys) {
      const auto found = group.Keyed.find(key);
      if (found == group.Keyed.end()) continue;
      SlotList* list = &found->second;
      if (std::ranges::any_of(cursors.first(count), [list](const Cursor& cursor) { return cursor.List == list; }))
        continue;
      cursors[count++] = {list, list->First};
    }
    if (count == 1) return DeliverTo(group.Entries, turn, arguments, onFailure);

    // The lists only grow while a delivery is under way, each in the order of stamps, so the next handler is always
    // at the head of one of them.
    while (true) {
      Cursor* earliest = nullptr;
      for (Cursor& cursor : cursors.first(count))
        if (cursor.Next && cursor.Next->_addedAt <= turn.Added &&
            (!earliest || cursor.Next->_addedAt < earliest->Next->_addedAt))
          earliest = &cursor;
      if (!earliest) return;
      EventSlot* slot = earliest->Next;
      earliest->Next = slot->_next;
      Call(slot, turn, arguments, onFailure);
    }
  }

  void DeliverTo(SlotList& list, Turn turn, void* arguments, OnFailure onFailure) {
    for (EventSlot* slot = list.First; slot && slot->_addedAt <= turn.Added; slot = slot->_next)
      Call(slot, turn, arguments, onFailure);
  }

  void Call(EventSlot* slot, Turn turn, void* arguments, OnFailure onFailure) {
    if (slot->_droppedAt <= turn.Dropped) return;
    const auto owner = slot->_owner.lock();
    if (!owner && slot->_hasOwner) {
      if (!slot->_hasHandle) Drop(slot);
    } else if (onFailure == OnFailure::PassOn) {
      slot->Call(arguments);
    } else {
      RunReporting([&] { slot->Call(arguments); });
    }
  }

  void Sweep() {
    // A dying handler may drop what holds these handlers.
    const auto keep = shared_from_this();
    // What a handler has captured may drop other handles as it dies, so the lists are settled first.
    EventSlot* settled = std::exchange(_firstDropped, nullptr);
    _lastDropped = nullptr;
    for (EventSlot* slot = settled; slot; slot = slot->_nextDropped) slot->_list->Remove(slot);
    // A key's list goes with its last handler, so that the keys of items long gone take no room.
    for (EventSlot* slot = settled; slot; slot = slot->_nextDropped)
      if (slot->_keyed)
        if (const auto found = slot->_group->Keyed.find(slot->_key);
            found != slot->_group->Keyed.end() && found->second.IsEmpty())
          slot->_group->Keyed.erase(found);
    for (EventSlot* slot = settled; slot;) {
      EventSlot* next = slot->_nextDropped;
      slot->_list = nullptr;
      if (slot->_hasHandle) {
        // Dropped by a delivery while its handle still holds it.
        slot->_handlers = nullptr;
        slot->_nextDropped = nullptr;
      } else {
        delete slot;
      }
      slot = next;
    }
  }

  Group _first;
  Group* _head = nullptr;
  EventSlot* _firstDropped = nullptr;
  EventSlot* _lastDropped = nullptr;
  uint64_t _stamp = 0;
  size_t _count = 0;
  int _depth = 0;
  bool _tearingDown = false;
};

void EventSlot::Release() {
  if (!_handlers) {
    delete this;
    return;
  }
  _hasHandle = false;
  // Handlers being torn down free every slot without a handle themselves.
  if (!_handlers->IsTearingDown()) _handlers->Drop(this);
}

void EventSlot::Detach() {
  if (!_handlers) {
    delete this;
    return;
  }
  _hasHandle = false;
}

void EventCore::Clear() {
  if (const auto handlers = std::move(_handlers)) handlers->DropAll();
}

bool EventCore::HasSubscribers() const { return _handlers && !_handlers->IsEmpty(); }

Subscription EventCore::Add(EventSlot* slot, const Object* owner, int priority, const EventKey* key) {
  std::unique_ptr<EventSlot> owned(slot);
  if (!_handlers) _handlers = std::make_shared<Handlers>();
  _handlers->Add(slot, owner, priority, key);
  return Subscription(owned.release());
}

void EventCore::Deliver(void* arguments, OnFailure onFailure, Roster roster, std::span<const EventKey> keys) const {
  // Held, because a handler may destroy the event.
  if (const auto handlers = _handlers) handlers->Deliver(arguments, onFailure, roster, keys);
}

}  // namespace Tidewell::Detail
