#pragma once

#include "game/network/requests/request_parameters.h"

namespace Tidewell {

// The base of the modifiers, which name and encode the parameters of a request. Their writers chain, and replace an
// earlier value of the same name. A modifier lives no longer than the caller's map.
template <class Modifier>
class ParameterWriter {
public:
  explicit ParameterWriter(RequestParameters& parameters) : _parameters(parameters) {}

protected:
  using Text = const std::string&;

  template <class T>
  Modifier& Write(Text name, const T& value) {
    WriteRequestParameter(_parameters, name, value);
    return static_cast<Modifier&>(*this);
  }

  RequestParameters& _parameters;
};

}  // namespace Tidewell
