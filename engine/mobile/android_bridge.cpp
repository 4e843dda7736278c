/*
 * Keeps the Android runtime in an engine module, where Install puts it and Runtime reads it.
 */
#include "engine/mobile/android_bridge.h"

#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

struct AndroidModule final : EngineModule {
  Ref<IAndroidRuntime> Runtime;
};

}  // namespace

Ref<IAndroidObject> IAndroidObject::CallForObject(const std::string& method, const AndroidArguments& arguments) {
  const AndroidValue result = Call(method, arguments);
  // The runtime's null becomes a null Ref; a result of another type, such as a string, throws
  // std::bad_variant_access.
  return std::holds_alternative<std::monostate>(result) ? nullptr : std::get<Ref<IAndroidObject>>(result);
}

void AndroidBridge::Install(Ref<IAndroidRuntime> runtime) {
  Engine::Module<AndroidModule>().Runtime = std::move(runtime);
}

bool AndroidBridge::IsAvailable() { return Runtime() != nullptr; }

Ref<IAndroidRuntime> AndroidBridge::Runtime() { return Engine::Module<AndroidModule>().Runtime; }

}  // namespace Tidewell
