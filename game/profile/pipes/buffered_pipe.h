#pragma once

#include <map>
#include <typeindex>
#include <unordered_map>

#include "game/profile/pipes/i_pipe.h"

namespace Tidewell {

// Remembers, for each path and value type, the last value written or read, and answers from that.
class BufferedPipe final : public IPipe {
public:
  explicit BufferedPipe(Ref<IPipe> pipe) : _pipe(std::move(pipe)) {}

  bool IsPathExist(const std::string& path) const override { return _pipe->IsPathExist(path); }
  PipeReading ReadToken(const std::string& path, const std::type_info& askedType) const override;
  void WriteToken(const std::string& path, const PipeValue& value) override;
  void Remove(const std::string& path) override;
  const Json& JToken() const override { return _pipe->JToken(); }

private:
  Ref<IPipe> _pipe;
  mutable std::unordered_map<std::string, std::map<std::type_index, PipeReading>> _buffers;
};

}  // namespace Tidewell
