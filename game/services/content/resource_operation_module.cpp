/*
 * Repeats a failed load while the error handler answers Retry, and ranks the release triggers of
 * cached assets. The ranks come from the stored layers, which OnInitialize turns into a lookup
 * map. Until that has run, HandleReleaseTrigger changes nothing.
 */
#include "game/services/content/resource_operation_module.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/network/errors/global_error_handler.h"

namespace Tidewell {

REGISTER_STORED(ResourceOperationModule);

Task<> ResourceOperationModule::OnInitialize() {
  // A repeated trigger is refused, since its rank would otherwise depend on the order of the
  // layers.
  for (const ReleaseTriggerLayer& layer : _releaseTriggerLayer)
    if (!_triggerPriorityOrders.emplace(layer._releaseTrigger, layer._priorityOrder).second)
      throw Error("The release trigger has two layers: " + layer._releaseTrigger);
  co_return;
}

void ResourceOperationModule::HandleReleaseTrigger(CachedResource& cachedResource,
                                                   const std::string& releaseTrigger) const {
  const auto wanted = _triggerPriorityOrders.find(releaseTrigger);
  if (releaseTrigger.empty() || wanted == _triggerPriorityOrders.end()) return;
  const auto current = _triggerPriorityOrders.find(cachedResource.ReleaseTrigger);
  // With order 10 for the current trigger and 5 for the wanted one, 5 < 10 and the wanted one
  // takes over. Equal orders change nothing, nor does a current trigger that has no layer.
  const bool outranks = current != _triggerPriorityOrders.end() && wanted->second < current->second;
  if (cachedResource.ReleaseTrigger.empty() || outranks) cachedResource.ReleaseTrigger = releaseTrigger;
}

Task<Ref<Object>> ResourceOperationModule::HandleOperation(Factory factory, ErrorHandlingLevel errorHandlingLevel,
                                                           std::string key) {
  while (true) {
    std::exception_ptr failure;
    try {
      co_return co_await factory();
    } catch (const CancelledError&) {
      // Cancellation is passed on at once and never offered for a retry.
      throw;
    } catch (const std::exception&) {
      // Kept for later because C++ allows no co_await inside a catch block.
      failure = std::current_exception();
    }
    // The caller gets the failure as it came; what the player and the log are told says that a load failed.
    const std::string message =
        Format("Operation not succeeded! Cause: {} ({}), key: {}", MessageOf(failure), "T", key);
    // Returns only when a retry is wanted; otherwise it throws and so ends the loop.
    co_await HandleException(failure, message, errorHandlingLevel);
  }
}

Task<> ResourceOperationModule::HandleException(std::exception_ptr failure, std::string message,
                                                ErrorHandlingLevel errorHandlingLevel) {
  const auto result = co_await GlobalErrorHandler::HandleError("Assets can't be loaded", message, errorHandlingLevel);
  if (result == HandleErrorResult::Retry) co_return;
  if (result != HandleErrorResult::Throw)
    Log::Error(Format("{0} {1} {2}", "ArgumentOutOfRangeException", "result", EnumName(result)));
  std::rethrow_exception(failure);
}

}  // namespace Tidewell
