#include "game/services/content/mapping/content_catalog_refs_counter.h"

#include <unordered_map>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/content/i_resources_service.h"

namespace Tidewell::ContentCatalogRefsCounter {
namespace {

// Found by any text, so that the catalogue's keys are copied only when they are new.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct Counts final : EngineModule {
  std::unordered_map<std::string, int, KeyHash, std::equal_to<>> Locations;
};

}  // namespace

void AddLocations(const std::vector<std::string_view>& keys) {
  auto& locations = Engine::Module<Counts>().Locations;
  for (const std::string_view key : keys) {
    if (const auto known = locations.find(key); known != locations.end())
      ++known->second;
    else
      locations.emplace(key, 1);
  }
}

void RemoveLocations(const std::vector<std::string_view>& keys) {
  auto& locations = Engine::Module<Counts>().Locations;
  for (const std::string_view key : keys) {
    const auto known = locations.find(key);
    if (known == locations.end()) {
      Log::Error(Format("Bug. Try remove removed element! Key: {0}", key));
    } else if (--known->second <= 0) {
      const std::string released(key);
      locations.erase(known);
      // A catalogue's keys are its addresses, ids and bundles, of which only the loaded ids are cached; at the end of
      // a session the service has gone already, and its cache with it.
      const auto resources = Session::Service::TryGet<IResourcesService>();
      if (resources && resources->IsCached(released)) resources->ReleaseAssetNew(released);
    }
  }
}

}  // namespace Tidewell::ContentCatalogRefsCounter
