#include "game/profile/models/base_model.h"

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

Task<> BaseModel::OnInitialize() {
  if (!std::exchange(_initialized, true)) co_await OnInitialized();
}

}  // namespace Tidewell
