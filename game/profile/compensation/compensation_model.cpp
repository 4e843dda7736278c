/*
 * Keeps the uid list as one property at the model's own path. Add and Remove copy the list, edit
 * the copy and write it back whole, while Clear writes no value in place of the list.
 */
#include "game/profile/compensation/compensation_model.h"

#include <algorithm>

#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class CompensationModel final : public BaseModel, public ICompensationModel {
public:
  using BaseModel::BaseModel;

  Ref<const std::vector<std::string>> ItemUIds() const override { return _itemIds.ReadValue(Pipe()); }

  void Add(const std::string& uid) override {
    std::vector<std::string> uids = *ItemUIds();
    // Keeps each uid single: on [a, b], adding a returns here without a write, and adding c stores
    // [a, b, c].
    if (std::ranges::find(uids, uid) != uids.end()) return;
    uids.push_back(uid);
    _itemIds.SetValue(Pipe(), std::move(uids));
  }

  void Remove(const std::string& uid) override {
    std::vector<std::string> uids = *ItemUIds();
    // An unknown uid erases nothing and so causes no write.
    if (std::erase(uids, uid) > 0) _itemIds.SetValue(Pipe(), std::move(uids));
  }

  void Clear() override { _itemIds.SetValue(Pipe(), std::nullopt); }

private:
  // The value at "compensation" is the list itself.
  Json::Kind StoredKind() const override { return Json::Kind::Array; }

  mutable ModelProperty<std::vector<std::string>> _itemIds{ModelPath()};
};

REGISTER_STATE_MODEL(CompensationModel, "compensation");

}  // namespace Tidewell
