#include "game/profile/models/base_model.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"

namespace Tidewell {

Json BaseModel::ModelToken() const {
  if (_modelPath.empty()) return _pipe->JToken();
  Json token = _pipe->Read<Json>(_modelPath);
  if (token.IsNull()) return Json::Object();
  return token;
}

std::string BaseModel::PathOf(std::string_view key) const {
  return (_modelPath.empty() ? "" : _modelPath + ".").append(key);
}

// A part that is missing, null, or an empty list or record, is new: its model starts from its defaults. One of another
// kind is damage: read as empty, the model's next write would replace it, and so the farm's whole part is lost.
void BaseModel::ExpectStoredKind() const {
  if (_modelPath.empty() || !_pipe->IsPathExist(_modelPath)) return;
  const Json stored = _pipe->Read<Json>(_modelPath);
  const bool isEmpty = (stored.IsArray() || stored.IsObject()) && stored.Size() == 0;
  if (stored.IsNull() || isEmpty || stored.GetKind() == StoredKind()) return;
  throw FormatError(
      Format("The farm's '{}' is {} where {} belongs", _modelPath, EnumName(stored.GetKind()), EnumName(StoredKind())));
}

Task<> BaseModel::OnInitialize() {
  if (_initialized) co_return;
  ExpectStoredKind();
  _initialized = true;
  co_await OnInitialized();
}

}  // namespace Tidewell
