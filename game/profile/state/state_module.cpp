/*
 * Builds the root StateModel and its pipe from a server reply. CreateStateModel hands the reply to
 * CreatePipe, which puts a plain JsonPipe over a state already in the models' layout, and a
 * MigrationPipe and ParallelPipe over any other. The pipe is returned beside the model that uses
 * it.
 */
#include "game/profile/state/state_module.h"

#include "base/text/format.h"
#include "game/profile/migration/migration_module.h"
#include "game/profile/migration/migration_pipe.h"
#include "game/profile/pipes/json_pipe.h"
#include "game/profile/pipes/parallel_pipe.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

const Json* StateModule::TryGetEngineTable(const Json& response) {
  const Json& state = response["state"];
  // An empty state, such as [], has no table; CreatePipe then replaces it with an empty object.
  if (state.Size() == 0) return nullptr;
  if (!state.IsObject()) throw FormatError("The state is no object");

  const Json* const table = state.Find("nativeLayout");
  if (table && !table->IsObject()) throw FormatError("The state's native layout is no object");
  return table;
}

Task<LoadedState> StateModule::CreateStateModel(Json response) {
  const Ref<IPipe> pipe = CreatePipe(std::move(response));
  co_return LoadedState{New<StateModel>(pipe), pipe};
}

Ref<IPipe> StateModule::CreatePipe(Json response) const {
  if (const Json* const table = TryGetEngineTable(response)) return New<JsonPipe>(*table);

  Json* const state = response.Find("state");
  if (!state) throw FormatError(Format("Can't get state from json response {0}", response.ToText()));

  // The document and the ParallelPipe must share this one broker, as it is what links the bottom
  // of the chain to its top.
  const auto broker = New<StateChangeBroker>();
  const auto document = New<JsonPipe>(state->IsObject() ? std::move(*state) : Json::Object(), broker);
  const auto migration =
      New<MigrationPipe>(_migrationModule->RootProvider(), document, _migrationModule->GetMigrationModel());
  return New<ParallelPipe>(migration, broker);
}

}  // namespace Tidewell
