/*
 * Downloads the content behind the preloader's uid, moving its status from Process to Success once
 * the command returns.
 */
#include "game/commerce/offers/offers_preloader.h"

#include "game/services/content/downloads/download_assets_dependencies_command.h"

namespace Tidewell {

Task<> OffersPreloader::StartInternal() {
  // Keeps the preloader alive while the download is awaited, since its members are used
  // afterwards.
  const Ref<OffersPreloader> self(this);
  SetStatus(PreloaderStatus::Process);
  DependenciesCommand = New<DownloadAssetsDependenciesCommand>(
      std::vector<std::string>{Uid()}, nullptr,
      Parameters() && Parameters()->ShowLoadingPopup ? DownloadAssetsDependenciesCommand::Type::RetryDialog
                                                     : DownloadAssetsDependenciesCommand::Type::Retries);
  co_await DependenciesCommand->Execute();
  DependenciesCommand = nullptr;
  FinishProcess(PreloaderStatus::Success);
}

}  // namespace Tidewell
