/*
 * Hands the UI service the reference to the template of target handlers, by adding itself as a
 * provider when it runs and taking itself out on release.
 */
#include "game/ui/targets/ui_handlers_data_provider.h"

#include "game/core/configs/asset_uid.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

class UiHandlersDataProvider final : public BaseProvider, public IUIHandlersDataProvider, public IAssetsHolder {
  const AssetReference& ContextHandlers() const override { return _contextHandlers; }

  std::vector<AssetUid> GetAssets() const override {
    // An invalid reference gives an empty list, so that it is not reported as an asset.
    if (!AssetReferenceIsValid(_contextHandlers)) return {};
    return {_contextHandlers};
  }

  Task<> OnRun() override {
    const auto ui = co_await Session::Service::RunAndGet<IUiService>();
    // Awaited, so the run ends only after the service has finished adding the provider.
    co_await ui->AddProvider(this);
  }

  void OnRelease() override {
    // On release the service may be absent, and then there is nothing to leave.
    if (const auto ui = Session::Service::TryGet<IUiService>()) ui->RemoveProvider(this);
  }

  AssetReference _contextHandlers;

  STORED(UiHandlersDataProvider, BaseProvider, _contextHandlers);
};

REGISTER_STORED(UiHandlersDataProvider);

}  // namespace Tidewell
