/*
 * Keeps the host's iOS plugins in an engine module; until Install sets them, Plugins is null and
 * IsAvailable answers false.
 */
#include "engine/mobile/ios_bridge.h"

#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

struct IosModule final : EngineModule {
  Ref<IIosPlugins> Plugins;
};

}  // namespace

void IosBridge::Install(Ref<IIosPlugins> plugins) { Engine::Module<IosModule>().Plugins = std::move(plugins); }

bool IosBridge::IsAvailable() { return Plugins() != nullptr; }

Ref<IIosPlugins> IosBridge::Plugins() { return Engine::Module<IosModule>().Plugins; }

}  // namespace Tidewell
