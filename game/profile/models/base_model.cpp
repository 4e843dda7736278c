#include "game/profile/models/base_model.h"

#include "base/text/format.h"

namespace Tidewell {

Json BaseModel::ModelToken() const {
  if (_modelPath.empty()) return _pipe->JToken();
  Json token = _pipe->Read<Json>(_modelPath);
  ExpectStoredKind(token);
  if (token.IsNull()) return Json::Object();
  return token;
}

std::string BaseModel::PathOf(std::string_view key) const {
  return (_modelPath.empty() ? "" : _modelPath + ".").append(key);
}

// A part that is missing, null, or an empty list or record, is new: its model starts from its defaults. One of another
// kind is damage: read as empty, the model's next write would replace it, and so the farm's whole part is lost.
void BaseModel::ExpectStoredKind(const Json& stored) const {
  const bool isEmpty = (stored.IsArray() || stored.IsObject()) && stored.Size() == 0;
  if (stored.IsNull() || isEmpty || stored.GetKind() == StoredKind()) return;
  _pipe->ThrowDamage(_modelPath,
                     Format("it is {} where {} belongs", EnumName(stored.GetKind()), EnumName(StoredKind())));
}

Task<> BaseModel::OnInitialize() {
  if (_initialized) co_return;
  if (!_modelPath.empty()) ExpectStoredKind(_pipe->Read<Json>(_modelPath));
  _initialized = true;
  co_await OnInitialized();
}

}  // namespace Tidewell
