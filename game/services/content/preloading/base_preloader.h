#pragma once

#include <optional>
#include <string>

#include "base/async/task_source.h"
#include "base/events/event.h"
#include "game/services/content/preloading/preloading_types.h"

namespace Tidewell {

class DownloadAssetsDependenciesCommand;

// One uid to preload. It starts when the queue picks it, halts at its next pause point when a more urgent one comes,
// and goes on when it is picked again.
class IPreloader : public virtual Object {
public:
  virtual const Ref<PreloaderParameters>& Parameters() const = 0;
  virtual Event<Ref<IPreloader>>& CompleteEvent() = 0;
  virtual PreloaderStatus Status() const = 0;
  // Ends when the preload has finished, well or not.
  virtual Task<> Result() const = 0;
  virtual bool IsDone() const = 0;
  virtual const std::string& Uid() const = 0;
  virtual void Start() = 0;
  virtual void Pause() = 0;
  virtual void UpdateParameters(Ref<PreloaderParameters> parameters) = 0;
};

// The preload of a location: its catalogue loaded and activated, then what its keys depend on downloaded.
class BasePreloader : public virtual IPreloader {
public:
  BasePreloader(std::string uid, Ref<PreloaderParameters> parameters)
      : _uid(std::move(uid)), _parameters(std::move(parameters)) {}

  const Ref<PreloaderParameters>& Parameters() const override { return _parameters; }
  Event<Ref<IPreloader>>& CompleteEvent() override { return _completeEvent; }
  PreloaderStatus Status() const override { return _status; }
  Task<> Result() const override { return _processSource.GetTask(); }
  bool IsDone() const override { return _isDone; }
  const std::string& Uid() const override { return _uid; }
  void Start() override;
  void Pause() override;
  void UpdateParameters(Ref<PreloaderParameters> parameters) override;

protected:
  virtual Task<> StartInternal();
  void FinishProcess(PreloaderStatus status, const std::string& exceptionMessage = {});
  Task<> CheckPause() const;
  void SetStatus(PreloaderStatus status) { _status = status; }

  Ref<DownloadAssetsDependenciesCommand> DependenciesCommand;

private:
  void Resume();

  bool _isDone = false;
  std::string _uid;
  Ref<PreloaderParameters> _parameters;
  Event<Ref<IPreloader>> _completeEvent;
  PreloaderStatus _status = PreloaderStatus::None;
  std::optional<TaskSource<>> _pauseSource;
  TaskSource<> _processSource;
};

}  // namespace Tidewell
