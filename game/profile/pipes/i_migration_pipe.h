#pragma once

#include "base/async/task.h"
#include "game/profile/pipes/i_pipe.h"

namespace Tidewell {

class IMigrationModel;

// A pipe whose paths are mapped onto the layout in which the state is stored.
class IMigrationPipe : public IPipe {
public:
  virtual Ref<IMigrationModel> GetMigrationModel() const = 0;
  virtual Task<> InitializeFirstTimeMigration(const std::string& path) = 0;
};

// The base of a pipe that hands everything on to another, but for what it overrides.
class ForwardingPipe : public IMigrationPipe {
public:
  bool IsPathExist(const std::string& path) const override { return _pipe->IsPathExist(path); }
  PipeReading ReadToken(const std::string& path, const std::type_info& askedType) const override {
    return _pipe->ReadToken(path, askedType);
  }
  bool Inspect(const std::string& path, const std::type_info& askedType,
               const std::function<void(const Json*)>& look) const override {
    return _pipe->Inspect(path, askedType, look);
  }
  void WriteToken(const std::string& path, const PipeValue& value) override { _pipe->WriteToken(path, value); }
  void Remove(const std::string& path) override { _pipe->Remove(path); }
  const Json& JToken() const override { return _pipe->JToken(); }
  void OnDamageFound(const std::string& damage) const override { _pipe->OnDamageFound(damage); }

  Ref<IMigrationModel> GetMigrationModel() const override { return _pipe->GetMigrationModel(); }
  Task<> InitializeFirstTimeMigration(const std::string& path) override {
    return _pipe->InitializeFirstTimeMigration(path);
  }

protected:
  explicit ForwardingPipe(Ref<IMigrationPipe> pipe) : _pipe(std::move(pipe)) {}

private:
  Ref<IMigrationPipe> _pipe;
};

}  // namespace Tidewell
