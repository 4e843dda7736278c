#pragma once

#include <cstdint>

#include "base/object/object.h"

namespace Tidewell {

class ProcessesProgress;

// One share of a weighted loading progress.
class IProcessProgressReporter : public virtual Object {
public:
  virtual int Weight() const = 0;
  virtual void RegisterProcessesProgress(const Ref<ProcessesProgress>& progress) = 0;
};

// What processes, services and providers share of reporting.
class ProgressReporter : public virtual IProcessProgressReporter {
public:
  int Weight() const override { return 1; }
  void RegisterProcessesProgress(const Ref<ProcessesProgress>& progress) override;

protected:
  virtual void OnRegisterProcessesProgress();
  virtual std::string ReporterLabel() const;

  const Ref<ProcessesProgress>& GetProcessesProgress() const { return _progress; }

  // Both do nothing without an aggregator, and never fail.
  void UpdateProgress(float fraction);
  void UpdateDownloadingProgress(int64_t bytes);

private:
  template <class Value>
  void Report(Value value);

  Ref<ProcessesProgress> _progress;
};

}  // namespace Tidewell
