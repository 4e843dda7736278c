/*
 * Turns the stored voyage and its boxes into JSON and back, and gives access to the record through
 * a location model. Reading and writing must agree on the keys of the voyage and on the order of
 * values in a box. Damage is treated by its kind: some is replaced by an empty value, some is
 * logged and left out, and some throws.
 */
#include "game/voyages/expedition_record.h"

#include "game/core/log/log.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

namespace Stored {

// Reads up to the first value that is null; a value of the wrong kind in the first or last place is damage.
ExpeditionBox ExpeditionBox::FromJson(const Json& json) {
  ExpeditionBox box;
  if (!json.IsArray()) return box;
  const auto& values = json.Items();
  // ["a", null, "b"] gives the uid "a", a count of 0 and no state, as nothing after the null is
  // read. Values past the third are ignored.
  for (size_t position = 0; position < values.size() && !values[position].IsNull(); ++position) {
    const Json& value = values[position];
    if (position == 0) {
      if (!value.IsString()) throw FormatError("a voyage box's uid is no text");
      box.Uid = value.String();
    } else if (position == 1) {
      box.Count = value.As<int>();
    } else if (position == 2) {
      if (!value.IsString()) throw FormatError("a voyage box's state is no text");
      box.State = value.String();
    }
  }
  return box;
}

// A missing text is written as "" and not as null, because a null uid would stop the reader before
// the count. It therefore comes back as an empty text, no longer as missing.
Json ExpeditionBox::ToJson() const {
  Json array = Json::Array();
  array.Add(Json(Uid.value_or("")));
  array.Add(Json(Count));
  array.Add(Json(State.value_or("")));
  return array;
}

}  // namespace Stored

Expedition Expedition::FromJson(const Json& json) {
  if (!json.IsObject()) throw FormatError("a voyage is stored as an object");
  Expedition expedition;
  expedition.FullBoxesCounter = json.Get<int>("fullBoxesCounter");
  expedition.Duration = json.Get<int>("duration");
  expedition.SpeedUpTimes = json.Get<int>("speedUpTimes");
  expedition.coins = json.Get<double>("coins");
  expedition.Xp = json.Get<double>("xp");
  expedition.ArrivingTime = json.Get<int64_t>("arrivingTime");
  expedition.StartTime = json.Get<int64_t>("startTime");
  expedition.ReturningStartTime = json.Get<int64_t>("returningStartTime");
  expedition.UnreadMessagesCounter = json.Get<int>("unreadMessagesCounter");
  expedition.ReadMessagesCounter = json.Get<int>("readMessagesCounter");
  if (const Json& boxes = json["boxes"]; boxes.IsArray()) {
    for (const Json& box : boxes.Items()) {
      // Only an entry that is no array is passed over. An array with a wrong uid or state throws
      // from ExpeditionBox::FromJson, and the whole voyage fails to load.
      if (!box.IsArray()) {
        Log::Error("[Expeditions] a stored box is no array, and is left out");
        continue;
      }
      expedition.Boxes.push_back(Stored::ExpeditionBox::FromJson(box));
    }
  }
  if (const Json& state = json["state"]; state.IsString()) expedition.State = state.String();
  return expedition;
}

Json Expedition::ToJson() const {
  Json json = Json::Object();
  json.Set("fullBoxesCounter", Json(FullBoxesCounter));
  json.Set("duration", Json(Duration));
  json.Set("speedUpTimes", Json(SpeedUpTimes));
  json.Set("coins", Json(coins));
  json.Set("xp", Json(Xp));
  json.Set("arrivingTime", Json(ArrivingTime));
  json.Set("startTime", Json(StartTime));
  json.Set("returningStartTime", Json(ReturningStartTime));
  json.Set("unreadMessagesCounter", Json(UnreadMessagesCounter));
  json.Set("readMessagesCounter", Json(ReadMessagesCounter));
  json.Set("boxes", Json::From(Boxes));
  // Left out when unset, so that a record without a voyage reads back without a state.
  if (State) json.Set("state", Json(*State));
  return json;
}

// The voyage's record at the location's ".expedition".
class ExpeditionModel final : public BaseModel, public IExpeditionModel {
public:
  using BaseModel::BaseModel;

  Expedition GetExpedition() const override { return *_expedition.GetValue(Pipe()); }
  void UpdateExpedition(const Expedition& expedition) override { _expedition.SetValue(Pipe(), expedition); }

private:
  // Mutable because GetExpedition is const but reads through it. The base class is constructed
  // before this member, so ModelPath() can be called here.
  mutable ModelProperty<Expedition> _expedition{ModelPath()};
};

REGISTER_LOCATION_MODEL(ExpeditionModel, "expedition");

}  // namespace Tidewell
