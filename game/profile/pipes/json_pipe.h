#pragma once

#include "game/profile/pipes/i_pipe.h"
#include "game/profile/pipes/state_request_building_command.h"

namespace Tidewell {

// The bottom of every pipe chain: it owns the document, and publishes each change of it.
class JsonPipe final : public IPipe {
public:
  // With a broker of its own the pipe is a private document, whose changes reach no server.
  explicit JsonPipe(Json document = Json::Object(), Ref<StateChangeBroker> broker = New<StateChangeBroker>())
      : _jToken(std::move(document)), _stateRequestBuildingBroker(std::move(broker)) {}

  template <class T>
  static Ref<IPipe> Create(const T& value) {
    return New<JsonPipe>(Json::From(value));
  }

  bool IsPathExist(const std::string& path) const override;
  PipeReading ReadToken(const std::string& path, const std::type_info& askedType) const override;
  bool Inspect(const std::string& path, const std::type_info& askedType,
               const std::function<void(const Json*)>& look) const override;
  void WriteToken(const std::string& path, const PipeValue& value) override;
  void Remove(const std::string& path) override;
  const Json& JToken() const override { return _jToken; }

  std::string ToString() const { return _jToken.ToIndentedText(); }

private:
  void WriteMember(const std::string& path, const Json& token);
  const Json* Find(const std::string& path) const;

  Json _jToken;
  Ref<StateChangeBroker> _stateRequestBuildingBroker;
};

}  // namespace Tidewell
