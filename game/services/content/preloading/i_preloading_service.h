#pragma once

#include <string>

#include "base/async/task.h"
#include "game/core/services/i_service.h"
#include "game/services/content/preloading/preloading_types.h"

namespace Tidewell {

// Downloads the content of locations, seasons and offers ahead of time, one after another by urgency.
class IPreloadingService : public ServiceInterface<IPreloadingService> {
public:
  // Ends once that uid's content has been preloaded, or its preload has failed. A uid is preloaded once; a later
  // call only changes its urgency and waits for the same end.
  virtual Task<> StartPreloading(std::string uid, PreloadingType preloadingType,
                                 Ref<PreloaderParameters> parameters) = 0;
};

}  // namespace Tidewell
