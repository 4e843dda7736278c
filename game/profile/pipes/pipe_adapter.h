#pragma once

#include "game/profile/pipes/i_migration_pipe.h"

namespace Tidewell {

// The pipe of one location. Once the location is gone, whoever still holds its models can no longer write.
class PipeAdapter final : public ForwardingPipe {
public:
  explicit PipeAdapter(Ref<IMigrationPipe> pipe) : ForwardingPipe(std::move(pipe)) {}

  void WriteToken(const std::string& path, const PipeValue& value) override {
    if (IsValid) ForwardingPipe::WriteToken(path, value);
  }
  void Remove(const std::string& path) override {
    if (IsValid) ForwardingPipe::Remove(path);
  }

  bool IsValid = true;
};

}  // namespace Tidewell
