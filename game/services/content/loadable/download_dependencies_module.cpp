/*
 * Passes keys to the resources service after dropping those that fail validation. Both entry
 * points share Download: the background one gives no progress, the foreground one turns a status
 * into downloaded bytes for its callback.
 */
#include "base/stored/stored.h"
#include "game/core/session/session.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/content/downloads/downloading_progress.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/content/loadable/loadable_resource_module.h"

namespace Tidewell {

// Downloads the bundles that the keys need. A saved state may name items that this content lacks; they are passed over.
class DownloadDependenciesModule final : public BaseLogicModule, public ILoadableResourceModule {
  Task<> LoadBackground(ResourceKeys keys) override { return Download(std::move(keys), nullptr); }

  Task<> LoadForeground(ResourceKeys keys, std::function<void(int64_t)> updateProgress) override {
    const auto progress = New<DownloadingProgress>();
    // Detached, so the subscription outlasts this method, which may return while the download
    // still runs.
    progress->OnProgress
        .Subscribe([updateProgress](const DownloadingStatus& status) {
          // With 100 bytes in all and 30 left the callback gets 70.
          updateProgress(status.TotalBytes - status.RemainedBytes);
        })
        .Detach();
    return Download(std::move(keys), progress);
  }

  static Task<> Download(ResourceKeys keys, Ref<DownloadingProgress> progress) {
    std::erase_if(keys, [](const std::string& key) { return !AssetUtility::Validate(key); });
    // With no key left the service is not called. Its false is not passed on, so the task ends
    // normally then too.
    if (!keys.empty()) co_await Session::Service::Get<IResourcesService>()->DownloadDependencies(keys, progress);
  }

  STORED(DownloadDependenciesModule, Object);
};

REGISTER_STORED(DownloadDependenciesModule);

}  // namespace Tidewell
