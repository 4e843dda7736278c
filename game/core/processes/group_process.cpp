/*
 * Gives a group one progress: a new ProcessesProgress collects the members' reports, and its
 * events feed the group's own update methods.
 */
#include "game/core/processes/group_process.h"

#include "game/core/processes/processes_progress.h"

namespace Tidewell {

int GroupProcess::TotalWeight(const Members& members) {
  int total = 0;
  for (const auto& member : members) total += member ? member->Weight() : 0;
  return total;
}

Subscriptions GroupProcess::FollowProgressOf(const Members& members) {
  const auto progress = New<ProcessesProgress>();
  Subscriptions following;
  // Subscribed before the members register, so that even a report made during registration is
  // passed on.
  following += progress->ProgressValueChangedEvent.Subscribe(this, &GroupProcess::UpdateExecutionProgress);
  following += progress->DownloadedSizeChangedEvent.Subscribe(this, &GroupProcess::UpdateDownloadingProgress);
  for (const auto& member : members) member->RegisterProcessesProgress(progress);
  return following;
}

}  // namespace Tidewell
