/*
 * Keeps the player's events schedule as separate values under string keys in the profile state.
 * Enumerations pass through the text converters and times through the server-time helpers, so a
 * getter and its setter have to share both key and conversion. No setter touches another value: a
 * caller that moves on to another event sets its index, id, uid and duration one by one.
 */
#include "game/core/time/time_utility.h"
#include "game/events/schedule/i_events_schedule_model.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

// Reads and writes each value at the moment it is asked for; only the event list is cached.
class EventsScheduleModel final : public BaseModel, public IEventsScheduleModel {
public:
  // These texts name values in the stored state, so a changed one would leave what was saved under
  // the old text unread. This one holds the schedule's state; the moment of the start has its own
  // key below.
  static constexpr char STARTED_KEY[] = "state";
  static constexpr char STARTED_TIME_KEY[] = "startedTime";
  static constexpr char START_TIME_KEY[] = "startTime";
  static constexpr char EVENTS_KEY[] = "events";
  static constexpr char ID_KEY[] = "id";
  static constexpr char EVENT_ID_KEY[] = "eventId";
  static constexpr char EVENT_UID_KEY[] = "eventUid";
  static constexpr char NEXT_EVENT_ID_KEY[] = "nextEventId";
  static constexpr char NEXT_EVENT_UID_KEY[] = "nextEventUid";
  static constexpr char EVENT_INDEX_KEY[] = "eventIndex";
  static constexpr char EVENT_DURATION_KEY[] = "eventDuration";
  static constexpr char TYPE_KEY[] = "type";

  using BaseModel::BaseModel;

  EventsScheduleType Type() const override { return EventScheduleTypeConverter::ToEnum(Read<std::string>(TYPE_KEY)); }
  void SetType(EventsScheduleType type) override {
    // The converter answers a view, from which a string is built for the write.
    Write(TYPE_KEY, std::string(EventScheduleTypeConverter::ToString(type)));
  }
  EventsScheduleState State() const override { return ConvertToScheduleState(Read<std::string>(STARTED_KEY)); }
  void SetState(EventsScheduleState state) override { Write(STARTED_KEY, ConvertToString(state)); }
  std::string Id() const override { return Read<std::string>(ID_KEY); }
  void SetId(const std::string& id) override { Write(ID_KEY, id); }
  DateTime StartedTime() const override { return ToDateTime(Read<uint32_t>(STARTED_TIME_KEY)); }
  void SetStartedTime(DateTime time) override { Write(STARTED_TIME_KEY, ToServerTime(time)); }
  DateTime StartTime() const override { return ToDateTime(Read<uint32_t>(START_TIME_KEY)); }
  void SetStartTime(DateTime time) override { Write(START_TIME_KEY, ToServerTime(time)); }

  // Hands out a copy of the list, so a change to it reaches the state only through SetEvents.
  std::vector<EventScheduleData> Events() const override { return *_events.GetValue(Pipe()); }
  void SetEvents(std::optional<std::vector<EventScheduleData>> events) override {
    _events.SetValue(Pipe(), std::move(events));
  }

  // A missing index has to read as -1, since 0 is the index of a list's first event.
  int EventIndex() const override { return Read<int>(EVENT_INDEX_KEY, -1); }
  void SetEventIndex(int index) override { Write(EVENT_INDEX_KEY, index); }
  std::string EventId() const override { return Read<std::string>(EVENT_ID_KEY); }
  void SetEventId(const std::string& id) override { Write(EVENT_ID_KEY, id); }
  std::string EventUid() const override { return Read<std::string>(EVENT_UID_KEY); }
  void SetEventUid(const std::string& uid) override { Write(EVENT_UID_KEY, uid); }
  // Read with 64 bits, as wide as the Duration of an event record.
  int64_t EventDuration() const override { return Read<int64_t>(EVENT_DURATION_KEY); }
  void SetEventDuration(int64_t seconds) override { Write(EVENT_DURATION_KEY, seconds); }
  std::string NextEventId() const override { return Read<std::string>(NEXT_EVENT_ID_KEY); }
  void SetNextEventId(const std::string& id) override { Write(NEXT_EVENT_ID_KEY, id); }
  std::string NextEventUid() const override { return Read<std::string>(NEXT_EVENT_UID_KEY); }
  void SetNextEventUid(const std::string& uid) override { Write(NEXT_EVENT_UID_KEY, uid); }

private:
  // Mutable because the const getter Events() passes through it, and reading may fill the cache.
  mutable ModelProperty<std::vector<EventScheduleData>> _events{PathOf(EVENTS_KEY)};
};

REGISTER_STATE_MODEL(EventsScheduleModel, "events_schedule");

}  // namespace Tidewell
