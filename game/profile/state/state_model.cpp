/*
 * Implements the state's root model, which reads and writes through its pipe and creates the
 * nested models on the same pipe.
 */
#include "game/profile/state/state_model.h"

#include "game/core/global/global_constants.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

// The empty path places this model at the root, so its own paths, such as "purchases", begin
// there.
IStateModel::IStateModel(Ref<IPipe> pipe) : BaseModel("", std::move(pipe)) {}

std::map<std::string, std::string> IStateModel::GetPurchases() const {
  return Read<std::map<std::string, std::string>>("purchases");
}

void IStateModel::AddPurchase(const std::string& paymentId, const std::string& productId) {
  // Each payment has its own entry: payment p1 is written to "purchases.p1", which leaves the
  // other purchases untouched.
  Write("purchases." + paymentId, productId);
}

PlayerId IStateModel::GetPlayerId() const { return PlayerId(Ref<const IStateModel>(this)); }

int IStateModel::GetRawLevelCount() const {
  // Read straight from the pipe; a level that cannot be read counts as 0.
  return Pipe()->TryRead<int>(Global::Network::TablePaths::LEVEL).value_or(0);
}
int IStateModel::GetRawExperience() const { return Pipe()->TryRead<int>(Global::Network::TablePaths::XP).value_or(0); }

ModelList StateModel::CreateNestedModels() { return NestedModels::OfState().Create(ModelPath(), Pipe()); }

Task<> StateModel::OnInitializeFirstTimeMigration() {
  Pipe()->TryRemove("cRewarded");
  return {};
}

}  // namespace Tidewell
