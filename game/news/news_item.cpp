/*
 * Runs the life of a news entry and translates it to and from its two formats, the Json record in
 * the player's state and the XML element of the feed. Initialization calls SetStarted, which sets
 * the state and starts a timer to `_till`; the timer's end calls the virtual SetComplete, so a
 * kind can delay or replace the completion. State changes pass through SetState, which tells the
 * OnStateUpdate hook, and writes go out as commands that are not awaited. Completion can come from
 * inside StartTimer, so SetStarted and CompleteNow hold a reference to the entry while they run.
 */
#include "game/news/news_item.h"

#include <limits>

#include "base/text/text.h"
#include "base/xml/xml.h"
#include "engine/render/sprite.h"
#include "game/core/documents/xml_reading.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/news/news_messages.h"
#include "game/news/news_model.h"
#include "game/services/localization/packs/localization_pack_config.h"

namespace Tidewell {
namespace {

int64_t NowSeconds() { return ITimeService::Now().UnixSeconds(); }

// False, with the field as it was, for text that is no 32-bit number.
template <class T>
bool ReadNumberAttribute(const XmlAttribute& attribute, T& field) {
  const auto number = GetXmlValue<int>(attribute.Value);
  if (number) field = *number;
  return number.has_value();
}

template <class T>
void ReadInteger(const Json& value, T& field) {
  if (value.IsInteger()) field = value.As<T>();
}

}  // namespace

std::vector<std::string> NewsConfig::Validate() const {
  if (!_icon) return {"_icon"};
  return {};
}

REGISTER_CHECKED_STORED(NewsConfig);

void BaseNews::SetState(NewsState state) {
  _state = state;
  OnStateUpdate();
}

void BaseNews::SetStarted() {
  // A timer that is due completes the entry inside StartTimer, and whatever completes it may drop it.
  const Ref<BaseNews> self(this);
  // The record holds no state, so a nonzero seen time is what tells an entry the player has
  // already looked at. It keeps its first start time, and nothing needs writing.
  if (_seen != 0) {
    SetState(NewsState::Seen);
    StartTimer();
    return;
  }
  if (HasState(_state, NewsState::Started)) Log::Error("### NEWS double init");
  _startTime = NowSeconds();
  SetState(NewsState::Started);
  StartTimer();
  // If the timer was already due, the entry is complete by now and WriteNews leaves it alone, so
  // it is not put back in the store.
  WriteNews();
}

void BaseNews::SetSeen() {
  // A complete entry has left the store: marking it seen would write it back and let it be claimed again.
  if (HasState(_state, NewsState::Seen) || HasState(_state, NewsState::Complete)) return;
  if (_seen == 0) _seen = NowSeconds();
  SetState(NewsState::Seen);
  WriteNews();
  Message::News::Seen::Publish();
}

void BaseNews::SetComplete() { CompleteNow(); }

void BaseNews::CompleteNow() {
  if (HasState(_state, NewsState::Complete)) return;
  const Ref<BaseNews> self(this);
  ReleaseTimer();
  // Set before the command, the hook and the message, so that a call to complete it from any of
  // them returns at the check above.
  SetState(NewsState::Complete);
  CompleteNewsCommand{Ref<INews>(this)}.Execute().Forget();
  OnComplete();
  Message::News::Complete::Publish(Ref<INews>(this));
}

void BaseNews::Clicked() { Message::News::ButtonClicked::Publish(Subtype, Ref<INews>(this)); }

void BaseNews::WriteNews() {
  if (_state != NewsState::Complete) UpdateNewsCommand{Ref<INews>(this)}.Execute().Forget();
}

void BaseNews::StartTimer() {
  ReleaseTimer();
  _activeTimer = Timer::Create(ToDateTime(_till), AutoStart::No);
  // Both handlers are attached before Start, since a timer that is due completes during that call.
  _timerSubscriptions += _activeTimer->TickEvent.Subscribe(this, [this] {
    if (_activeTimer) OnTimerTick.Invoke(_activeTimer->TimeLeft());
  });
  _timerSubscriptions += _activeTimer->CompletedEvent.Subscribe(this, &BaseNews::OnTimerRunOut);
  // Completion clears `_activeTimer`, so this reference keeps the timer alive until Start returns.
  const Ref<Timer> timer = _activeTimer;
  timer->Start();
}

void BaseNews::OnTimerRunOut() {
  // Released first, so HasRunningTimer is already false even when a kind puts the completion off.
  ReleaseTimer();
  SetComplete();
}

void BaseNews::ReleaseTimer() {
  // Handlers go before the timer does, and the field is emptied before Release, so a nested call
  // finds nothing left to release.
  _timerSubscriptions = {};
  if (const auto timer = std::exchange(_activeTimer, nullptr)) timer->Release();
}

void BaseNews::InitTimeFromNow(int64_t duration) {
  const int64_t now = NowSeconds();
  _duration = duration;
  _startTime = now;
  _from = now;
  // With now at 1000 and a duration of 60, the entry runs from 1000 till 1060.
  _till = now + duration;
}

Task<> BaseNews::OnInitialize() {
  SetStarted();
  return {};
}

void BaseNews::OnRelease() { ReleaseTimer(); }

bool BaseNews::TryDeserialize(const Json& record) {
  if (!record.IsObject()) return false;
  // Unknown members and values of the wrong type are passed over, and the field keeps its value.
  // So does a priority outside 32 bits, such as 3000000000.
  for (const auto& [key, value] : record.Members()) {
    if (key == "ignoreSeen" && value.IsBool())
      _ignoreSeen = value.As<bool>();
    else if (key == "seen")
      ReadInteger(value, _seen);
    else if (key == "showNewBanner" && value.IsBool())
      _showNewBanner = value.As<bool>();
    else if (key == "duration")
      ReadInteger(value, _duration);
    else if (key == "startTime")
      ReadInteger(value, _startTime);
    else if (key == "from")
      ReadInteger(value, _from);
    else if (key == "priority" && value.IsInteger() && value.As<int64_t>() >= std::numeric_limits<int32_t>::min() &&
             value.As<int64_t>() <= std::numeric_limits<int32_t>::max())
      _priority = value.As<int>();
    else if (key == "till")
      ReadInteger(value, _till);
    else if (key == "updateAvailable" && value.IsBool())
      _updateAvailable = value.As<bool>();
    else if (key == "uid" && value.IsString())
      _uid = value.String();
  }
  return true;
}

bool BaseNews::TrySerialize(Json& record) const {
  // The "type" written is Subtype, the entry's kind, and not the `_type` read from the feed.
  record = Json::Object({{"ignoreSeen", false},
                         {"seen", _seen},
                         {"showNewBanner", false},
                         {"duration", _duration},
                         {"startTime", _startTime},
                         {"from", _from},
                         {"priority", _priority},
                         {"type", Subtype},
                         {"till", _till},
                         {"updateAvailable", _updateAvailable},
                         {"uid", _uid}});
  return true;
}

bool BaseNews::TryDeserialize(const XmlElement& element) {
  // One bad number makes the result false, but each reader is called before `readable` is tested,
  // so the attributes after it are still read.
  bool readable = true;
  for (const XmlAttribute& attribute : element.Attributes()) {
    const std::string_view name = attribute.LocalName();
    if (name == "id")
      _uid = attribute.Value;
    else if (name == "subtype")
      continue;  // Chose the kind.
    else if (name == "type")
      _type = attribute.Value;
    else if (name == "version")
      readable = ReadNumberAttribute(attribute, _version) && readable;
    else if (name == "from")
      readable = ReadNumberAttribute(attribute, _from) && readable;
    else if (name == "till")
      readable = ReadNumberAttribute(attribute, _till) && readable;
    else if (name == "duration")
      readable = ReadNumberAttribute(attribute, _duration) && readable;
    else if (name == "priority")
      readable = ReadNumberAttribute(attribute, _priority) && readable;
    else
      Log::Info("Missing news parsing attribute '" + attribute.Name + "'");
  }
  return readable;
}

}  // namespace Tidewell
