/*
 * Holds one random generator in an engine module, seeded from the device clock's ticks, and lends
 * it out by reference.
 */
#include "game/network/requests/request_random.h"

#include "engine/loop/engine.h"
#include "engine/loop/time.h"

namespace Tidewell {
namespace {

struct RequestRandomModule final : EngineModule {
  Random Generator{static_cast<uint64_t>(Time::DeviceNow().Ticks())};
};

}  // namespace

Random& RequestRandom() { return Engine::Module<RequestRandomModule>().Generator; }

}  // namespace Tidewell
