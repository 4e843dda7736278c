/*
 * Keeps the record through which the regatta states share the server's reply, and publishes the
 * loading steps. The player's boat depends on the reply and the clan id, which are set separately,
 * so it is looked up anew at each call.
 */
#include "game/regatta/logic/regatta_state.h"

#include "game/core/messages/other_messages.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/server/regatta_response.h"

namespace Tidewell {

void RegattaLoadingStep(const char* step, bool completed) {
  Message::Other::GameLoadingStep::Publish("RegattaTesting", step, completed);
}

RegattaContext::RegattaContext(Ref<Tidewell::RegattaConfig> config, Ref<Tidewell::RegattaProvider> provider)
    : _config(std::move(config)), _provider(provider) {}

RegattaContext::~RegattaContext() = default;

void RegattaContext::SetRegatta(Ref<RegattaResponse> regatta) {
  // The old reply is disposed before the new one moves in, so the reply already held must not be
  // passed again; null just clears it.
  if (_regatta) _regatta->Dispose();
  _regatta = std::move(regatta);
}

Ref<Tidewell::RegattaBoat> RegattaContext::RegattaBoat() const {
  if (!_regatta) return nullptr;
  for (const Ref<Tidewell::RegattaBoat>& boat : _regatta->Boats())
    if (boat->NeighbourhoodId() == _neighbourhoodId) return boat;
  return nullptr;
}

}  // namespace Tidewell
