#include "game/services/content/mapping/content_catalog_refs_counter.h"

#include <unordered_map>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/content/i_resources_service.h"

namespace Tidewell::ContentCatalogRefsCounter {
namespace {

struct Counts final : EngineModule {
  std::unordered_map<std::string, int> Locations;
};

}  // namespace

void AddLocations(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) ++Engine::Module<Counts>().Locations[key];
}

void RemoveLocations(const std::vector<std::string>& keys) {
  auto& locations = Engine::Module<Counts>().Locations;
  for (const std::string& key : keys) {
    if (!locations.contains(key)) {
      Log::Error(Format("Bug. Try remove removed element! Key: {0}", key));
    } else if (--locations.at(key) <= 0) {
      locations.erase(key);
      // A catalogue's keys are its addresses, ids and bundles, of which only the loaded ids are cached; at the end of
      // a session the service has gone already, and its cache with it.
      const auto resources = Session::Service::TryGet<IResourcesService>();
      if (resources && resources->IsCached(key)) resources->ReleaseAssetNew(key);
    }
  }
}

}  // namespace Tidewell::ContentCatalogRefsCounter
