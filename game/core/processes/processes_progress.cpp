/*
 * Merges the progress of many reporters into one weighted fraction and one byte total. A
 * ProgressReporter passes its values to the ProcessesProgress it was registered with, which stores
 * them in that reporter's share and raises an event with the new combined value. A share is found
 * by the reporter's address, not by its name or type.
 */
#include "game/core/processes/processes_progress.h"

#include <algorithm>
#include <cmath>

#include "base/text/format.h"
#include "game/core/log/log.h"

namespace Tidewell {

void ProcessesProgress::RegisterProgressReporter(const IProcessProgressReporter& reporter) {
  if (std::ranges::count(_shares, &reporter, &Share::Reporter) > 0)
    throw Error(Format("{} already reports its progress here.", reporter.TypeName()));
  ShareOf(reporter).Weight = reporter.Weight();
}

void ProcessesProgress::Report(const IProcessProgressReporter& reporter, float progress) {
  Share& share = ShareOf(reporter);
  // Read anew with each report, since a reporter's weight may have changed after it registered.
  share.Weight = reporter.Weight();
  share.Progress = progress;
  ProgressValueChangedEvent.Invoke(WeightedProgress());
}

void ProcessesProgress::Report(const IProcessProgressReporter& reporter, int64_t downloadedSize) {
  ShareOf(reporter).DownloadedSize = downloadedSize;
  int64_t total = 0;
  for (const Share& share : _shares) total += share.DownloadedSize;
  DownloadedSizeChangedEvent.Invoke(total);
}

ProcessesProgress::Share& ProcessesProgress::ShareOf(const IProcessProgressReporter& reporter) {
  const auto found = std::ranges::find(_shares, &reporter, &Share::Reporter);
  // An unknown reporter gets a share on the spot, so a report ahead of registration counts, but
  // registering that reporter afterwards throws.
  return found != _shares.end() ? *found : _shares.emplace_back(&reporter);
}

float ProcessesProgress::WeightedProgress() const {
  constexpr float tolerance = 0.001f;
  float weighted = 0;
  int total = 0;
  for (const Share& share : _shares) {
    total += share.Weight;
    if (std::abs(share.Progress) > tolerance) weighted += static_cast<float>(share.Weight) * share.Progress;
  }
  // Also keeps the division below from a total of 0, which is what reporters that all weigh 0 add
  // up to.
  if (weighted < tolerance) return 0;
  const float fraction = weighted / static_cast<float>(total);
  // Weights 3 and 1 with progress 1 and 0.5 give 3.5 / 4 = 0.875. A result such as 0.9995 is
  // rounded up to 1, so float error cannot hold back completion.
  return 1 - fraction < tolerance ? 1 : fraction;
}

void ProgressReporter::RegisterProcessesProgress(const Ref<ProcessesProgress>& progress) {
  _progress = progress;
  OnRegisterProcessesProgress();
}

void ProgressReporter::OnRegisterProcessesProgress() { _progress->RegisterProgressReporter(*this); }

std::string ProgressReporter::ReporterLabel() const { return FullTypeName(typeid(*this)); }

void ProgressReporter::UpdateProgress(float fraction) { Report(fraction); }

void ProgressReporter::UpdateDownloadingProgress(int64_t bytes) { Report(bytes); }

// The value's type picks the overload: a float is a fraction, an int64_t a byte count. Without an
// aggregator the value is dropped, and a failure is only logged, so reporting does not break off
// the work itself.
template <class Value>
void ProgressReporter::Report(Value value) {
  try {
    if (const auto progress = _progress) progress->Report(*this, value);
  } catch (const std::exception& error) {
    Log::Error(Format("UpdateLoadingProgress-Exception({0}): {1}. Progress: {2}", ReporterLabel(), error.what(),
                      FullTypeName(typeid(ProcessesProgress))),
               LogTag::Process);
  }
}

}  // namespace Tidewell
