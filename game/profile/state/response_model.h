#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// What the server said along with the state, which every write must quote.
class IResponseModel : public virtual IModel {
public:
  virtual std::string ServerVersion() const = 0;
  virtual std::string SessionId() const = 0;
  virtual uint32_t RequestId() const = 0;
  virtual void SetRequestId(uint32_t requestId) = 0;
};

class RawResponseModel final : public IResponseModel {
public:
  // Keeps what the reply says beside the state, which the state model holds: a copy of a whole farm would only sit
  // here.
  explicit RawResponseModel(const Json& reply);

  Json ModelToken() const override { return _reply; }
  std::string ServerVersion() const override;
  std::string SessionId() const override;
  uint32_t RequestId() const override;
  void SetRequestId(uint32_t requestId) override;

private:
  Json _reply;
};

}  // namespace Tidewell
