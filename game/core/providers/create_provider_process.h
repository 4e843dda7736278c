#pragma once

#include "game/core/processes/base_process.h"

namespace Tidewell {

// Start-up work that is run once and registered nowhere.
class IServiceLogicProvider : public virtual Object {
public:
  virtual Task<> Run() = 0;
};

class CreateProviderProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override { return _logicProvider->Run(); }

  Ref<IServiceLogicProvider> _logicProvider;

  STORED(CreateProviderProcess, BaseProcess, _logicProvider);
};

}  // namespace Tidewell
