#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/services/content/downloads/downloading_progress.h"

namespace Tidewell {

// Downloads what the keys need. Make it with New: its mode can be changed while it runs.
class DownloadAssetsDependenciesCommand final : public virtual Object {
public:
  enum class Type {
    RetryDialog,  // Shows its progress, and after a failure asks the player to retry or reload.
    Retries,      // Tries a few times in silence.
  };

  static constexpr int MAX_RETRIES = 3;
  static constexpr std::chrono::milliseconds RETRY_TIMEOUT{5000};

  explicit DownloadAssetsDependenciesCommand(std::vector<std::string> keys, Ref<DownloadingProgress> progress = nullptr,
                                             Type type = Type::RetryDialog);

  const std::vector<std::string>& Keys() const { return _keys; }
  void ShowDialog(bool showsLoadingPopup);

  // False when the silent tries are used up. The player's choice to reload cancels it with the session.
  Task<bool> Execute();

private:
  Task<bool> Process();
  Task<bool> ProcessFailed(std::string messageKey);
  static Task<bool> AskToRetry(std::string messageKey);
  void ShowProgressDialog() const;
  static void HideProgressDialog();

  std::vector<std::string> _keys;
  Ref<DownloadingProgress> _progress;
  Type _type;
};

}  // namespace Tidewell
