#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/services/content/i_resources_service.h"

// The steps with which process lists load and withdraw catalogues.
namespace Tidewell {

class LoadCatalogProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    const auto resources = Session::Service::Get<IResourcesService>();
    co_await resources->LoadCatalog(_catalogId, _catalogType);
    if (_activate) co_await resources->ActivateCatalog(_catalogId, _catalogType);
  }

  std::string _catalogId;
  bool _activate = false;
  CatalogsType _catalogType = CatalogsType::Duplicate;

  STORED(LoadCatalogProcess, BaseProcess, _catalogId, _activate, _catalogType);
};

// Withdraws the content of the event location that is being left.
class ReleaseActiveEventsProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    Session::Service::Get<IResourcesService>()->DeactivateActiveCatalogs(CatalogsType::Duplicate);
    co_return;
  }

  STORED(ReleaseActiveEventsProcess, BaseProcess);
};

// Lists may name this process and the next; neither has an effect.
class ClearAndReleaseActiveCatalogProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override { return {}; }

  STORED(ClearAndReleaseActiveCatalogProcess, BaseProcess);
};

class SetPriorityCatalogIdProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override { return {}; }

  std::string _catalogId;

  STORED(SetPriorityCatalogIdProcess, BaseProcess, _catalogId);
};

REGISTER_STORED(LoadCatalogProcess);
REGISTER_STORED(ReleaseActiveEventsProcess);
REGISTER_STORED(ClearAndReleaseActiveCatalogProcess);
REGISTER_STORED(SetPriorityCatalogIdProcess);

}  // namespace Tidewell
