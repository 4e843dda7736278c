#include "game/profile/models/base_model.h"

#include <exception>

#include "base/text/format.h"

namespace Tidewell {

Json BaseModel::ModelToken() const {
  if (_modelPath.empty()) return _pipe->JToken();
  Json token = _pipe->Read<Json>(_modelPath);
  ExpectStoredKind(token);
  if (token.IsNull() || IsEmptyRecord(token)) return Json::Object();
  return token;
}

void BaseModel::InspectModelToken(const std::function<void(const Json&)>& look) const {
  if (_modelPath.empty()) return look(_pipe->JToken());
  static const Json nothing = Json::Object();
  // The kind is checked before `look` sees anything, as for a copy; `look` then runs inside the pipe, and whatever it
  // throws is carried out of it.
  Json::Kind kind = Json::Kind::Null;
  bool isEmpty = true;
  bool shown = false;
  std::exception_ptr failure;
  _pipe->Inspect(_modelPath, typeid(Json), [&](const Json* stored) {
    if (!stored) return;
    kind = stored->GetKind();
    isEmpty = (stored->IsArray() || stored->IsObject()) && stored->Size() == 0;
    if (kind != Json::Kind::Null && !isEmpty && kind != StoredKind()) return;
    shown = true;
    try {
      look(stored->IsNull() || IsEmptyRecord(*stored) ? nothing : *stored);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  ExpectStoredKind(kind, isEmpty);
  if (!shown) look(nothing);
}

std::string BaseModel::PathOf(std::string_view key) const {
  return (_modelPath.empty() ? "" : _modelPath + ".").append(key);
}

// A part that is missing, null, or an empty list or record, is new: its model starts from its defaults. One of another
// kind is damage: read as empty, the model's next write would replace it, and so the farm's whole part is lost. An
// empty list where a record belongs is an empty record, as the legacy server writes one.
bool BaseModel::IsEmptyRecord(const Json& stored) const {
  return stored.IsEmptyList() && StoredKind() == Json::Kind::Object;
}

void BaseModel::ExpectStoredKind(const Json& stored) const {
  ExpectStoredKind(stored.GetKind(), (stored.IsArray() || stored.IsObject()) && stored.Size() == 0);
}

void BaseModel::ExpectStoredKind(Json::Kind kind, bool isEmpty) const {
  if (kind == Json::Kind::Null || isEmpty || kind == StoredKind() || !OddKindIsDamage()) return;
  _pipe->ThrowDamage(_modelPath, Format("it is {} where {} belongs", EnumName(kind), EnumName(StoredKind())));
}

Task<> BaseModel::OnInitialize() {
  if (_initialized) co_return;
  if (!_modelPath.empty()) {
    // Only the kind matters here, and the part may be a whole location: it is looked at, not copied.
    Json::Kind kind = Json::Kind::Null;
    bool isEmpty = true;
    _pipe->Inspect(_modelPath, typeid(Json), [&](const Json* stored) {
      if (!stored) return;
      kind = stored->GetKind();
      isEmpty = (stored->IsArray() || stored->IsObject()) && stored->Size() == 0;
    });
    ExpectStoredKind(kind, isEmpty);
  }
  _initialized = true;
  co_await OnInitialized();
}

}  // namespace Tidewell
