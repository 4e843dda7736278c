#pragma once

#include <map>

#include "base/async/task_source.h"
#include "base/stored/stored.h"
#include "game/core/providers/logic_module.h"
#include "game/network/errors/error_handling_level.h"

namespace Tidewell {

// One load in the content service's cache, which all requests for its id wait on.
struct CachedResource {
  TaskSource<Ref<Object>> CompletionSource;
  std::string ReleaseTrigger;
};

// Runs the content service's loads, and runs one again for as long as the player answers its failure with Retry.
class ResourceOperationModule final : public BaseLogicModule {
public:
  using Factory = std::function<Task<Ref<Object>>()>;

  // Of two triggers that an asset is loaded with, it keeps the one of the smaller order.
  void HandleReleaseTrigger(CachedResource& cachedResource, const std::string& releaseTrigger) const;

  Task<Ref<Object>> HandleOperation(Factory factory, ErrorHandlingLevel errorHandlingLevel, std::string key = {});

private:
  struct ReleaseTriggerLayer {
    std::string _releaseTrigger;
    int _priorityOrder = 0;

    STORED_RECORD(_releaseTrigger, _priorityOrder);
  };

  Task<> OnInitialize() override;
  void OnRelease() override { _triggerPriorityOrders.clear(); }

  // Ends normally when the player wants another try, and with the failure otherwise.
  static Task<> HandleException(std::exception_ptr failure, std::string message, ErrorHandlingLevel errorHandlingLevel);

  std::map<std::string, int> _triggerPriorityOrders;
  std::vector<ReleaseTriggerLayer> _releaseTriggerLayer;

  STORED(ResourceOperationModule, Object, _releaseTriggerLayer);
};

}  // namespace Tidewell
