#pragma once

#include "base/async/task.h"
#include "base/stored/stored.h"
#include "game/core/processes/progress_reporter.h"

namespace Tidewell {

class ProcessContext;

// One step of a start-up or tear-down list.
class IProcess : public virtual IProcessProgressReporter {
public:
  virtual const std::string& Name() const = 0;
  virtual Task<> Execute(Ref<ProcessContext> context) = 0;
};

// A process that holds further objects, such as providers.
class IMultipleMemberHolder : public virtual Object {
public:
  virtual std::vector<Ref<Object>> GetAllMembers() const = 0;
};

class BaseProcess : public ProgressReporter, public virtual IProcess {
public:
  const std::string& Name() const override { return _editorName; }

  // The wait ends with the session. A failed migration is announced, and counts as the end of the process.
  Task<> Execute(Ref<ProcessContext> context) final;

protected:
  virtual Task<> OnExecute(Ref<ProcessContext> context) = 0;

  void UpdateExecutionProgress(float fraction) { UpdateProgress(fraction); }
  void SendLoadingMessage(bool completed, bool includeName = false, std::string_view subtypeName = {}) const;

  // The class's name and the entry's: "LoadServicesProcess_Base".
  std::string StepName() const { return TypeName() + "_" + _editorName; }

private:
  std::string ReporterLabel() const override;

  std::string _editorName;

  STORED(BaseProcess, Object, _editorName);
};

}  // namespace Tidewell
