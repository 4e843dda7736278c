/*
 * Walks dotted paths through one owned JSON document and publishes a command for a change once the
 * document holds it. Reads and removals treat an empty list on the way as a record without
 * members, while writes turn it into an object. Other values that are no object usually stop the
 * walk with a FormatError.
 */
#include "game/profile/pipes/json_pipe.h"

#include "base/diagnostics/errors.h"
#include "base/text/text.h"
#include "game/profile/pipes/pipe_utility.h"

namespace Tidewell {
namespace {

void ExpectEnterable(const Json& value, const std::string& path) {
  if (!value.IsObject()) throw FormatError("The path '" + path + "' leads through " + EnumName(value.GetKind()));
}

// An empty list where a path leads is an empty record, as the legacy server writes one: a write enters it.
void Enter(Json& value, const std::string& path) {
  if (value.IsEmptyList()) value = Json::Object();
  ExpectEnterable(value, path);
}

// Needs at least one step, since the size minus one would wrap around for an empty list; callers
// handle the root path before.
std::span<const std::string> StepsToParent(const std::vector<std::string>& steps) {
  return {steps.data(), steps.size() - 1};
}

}  // namespace

bool JsonPipe::IsPathExist(const std::string& path) const {
  const Json* place = &_jToken;
  for (const std::string& step : Split(path, "."))
    if (place && !step.empty()) place = place->Find(step);
  return place != nullptr;
}

// The pointer leads into the live document, so a later write or removal can invalidate it.
const Json* JsonPipe::Find(const std::string& path) const {
  const Json* place = &_jToken;
  for (const std::string& step : PipeUtility::Split(path)) {
    // Must precede the check below, which would refuse an empty list.
    if (place->Size() == 0) return nullptr;
    ExpectEnterable(*place, path);
    place = place->Find(step);
    if (!place) return nullptr;
  }
  return place;
}

PipeReading JsonPipe::ReadToken(const std::string& path, const std::type_info&) const {
  const Json* place = Find(path);
  return place ? PipeReading{*place} : PipeReading{};
}

bool JsonPipe::Inspect(const std::string& path, const std::type_info&,
                       const std::function<void(const Json*)>& look) const {
  look(Find(path));
  return true;
}

void JsonPipe::WriteToken(const std::string& path, const PipeValue& value) {
  if (PipeUtility::Split(path).empty()) {
    if (!_jToken.IsEmptyList()) ExpectEnterable(_jToken, path);
    // Checked before the assignment, so a refused token leaves the document as it was and the root
    // stays an object.
    ExpectEnterable(value.Token, path);
    _jToken = value.Token;
  } else {
    WriteMember(path, value.Token);
  }
  _stateRequestBuildingBroker->Publish({path, &value.Token});
}

void JsonPipe::WriteMember(const std::string& path, const Json& token) {
  const auto& steps = PipeUtility::Split(path);
  Json* parent = &_jToken;
  // Missing parents are created on the way: writing "a.b.c" into {} first makes a and b empty
  // objects. They get no command of their own.
  for (const std::string& step : StepsToParent(steps)) {
    Enter(*parent, path);
    Json* const member = parent->Find(step);
    parent = member ? member : &parent->Set(step, Json::Object());
  }

  // A non-empty array comes in here too, and ExpectEnterable refuses it.
  if (parent->IsObject() || (parent->IsArray() && !parent->IsEmptyList())) {
    ExpectEnterable(*parent, path);
    parent->Set(steps.back(), token);
  } else {
    *parent = Json::Object({{steps.back(), token}});
    // The rebuilt parent is published before WriteToken publishes the member: with a as [],
    // writing 5 to "a.b" publishes "a" as {"b": 5}, then "a.b" as 5.
    _stateRequestBuildingBroker->Publish({PipeUtility::ParentOf(path), parent});
  }
}

void JsonPipe::Remove(const std::string& path) {
  const auto& steps = PipeUtility::Split(path);
  if (steps.empty()) {
    if (!_jToken.IsEmptyList()) ExpectEnterable(_jToken, path);
    _jToken = Json::Object();
  } else {
    // Nothing lies in an empty list, as in a missing record.
    Json* parent = &_jToken;
    // Unlike a write, a removal creates no parents. When one is missing it returns before
    // publishing, so observers hear of no change.
    for (const std::string& step : StepsToParent(steps)) {
      if (parent->IsEmptyList()) return;
      ExpectEnterable(*parent, path);
      parent = parent->Find(step);
      if (!parent) return;
    }
    if (parent->IsEmptyList()) return;
    ExpectEnterable(*parent, path);
    parent->Remove(steps.back());
  }
  _stateRequestBuildingBroker->Publish({path, nullptr});
}

}  // namespace Tidewell
