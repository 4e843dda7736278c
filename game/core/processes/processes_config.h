#pragma once

#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/core/processes/base_process.h"

namespace Tidewell {

class Context;
class CrashKeeperContainer;

// A list of processes that run one after another. The processes belong to the asset, and keep their fields between
// runs.
class ProcessesConfig final : public BaseConfig, public virtual IProcessProgressReporter, public IAssetsHolder {
public:
  // Without a process context the run makes its own, for `context` or else for the town.
  Task<> StartAsync(Ref<ProcessContext> processContext = nullptr, Ref<CrashKeeperContainer> crashKeeper = nullptr,
                    Ref<Context> context = nullptr);

  int Weight() const override { return 0; }
  void RegisterProcessesProgress(const Ref<ProcessesProgress>& progress) override;
  std::vector<AssetUid> GetAssets() const override { return AssetsOf(_processes); }

  // The processes and their members that are a T, depth first.
  template <class T>
  std::vector<Ref<T>> GetAllMembersByType() const {
    std::vector<Ref<T>> members;
    for (const auto& member : AllMembers())
      if (auto found = As<T>(member)) members.push_back(std::move(found));
    return members;
  }

private:
  std::vector<Ref<Object>> AllMembers() const;

  std::vector<Ref<IProcess>> _processes;

  STORED(ProcessesConfig, BaseConfig, _processes);
};

}  // namespace Tidewell
