#pragma once

#include <optional>
#include <string>

#include "base/object/object.h"
#include "game/network/requests/request_parameters.h"

namespace Tidewell {

// Where a request goes. The address is worked out anew for every attempt.
class IUriDescriptor : public virtual Object {
public:
  virtual std::string GetUri() const = 0;
};

// An address that is known already.
class SimpleUri final : public IUriDescriptor {
public:
  explicit SimpleUri(std::string uri) : _uri(std::move(uri)) {}

  std::string GetUri() const override { return _uri; }

private:
  std::string _uri;
};

namespace Uri {

// The address in the environment variable `uriKey`, with a path and a query behind it.
Ref<IUriDescriptor> Create(std::string uriKey, std::string uriPostfix = {}, RequestParameters parameters = {});

}  // namespace Uri

namespace UriUtility {

struct SplitUri {
  std::string Base;
  OrderedMap<std::string, std::string> Parameters;
};

// Appends a query. Nothing is escaped, and a blank value goes without its "=".
std::string BuildRequestUri(std::string uri, const RequestParameters& parameters);
std::string BuildRequestUri(const std::string& uri, const std::string& key, const std::string& value);

// Takes "text://key?a=1&b" apart; nothing when there is no query.
std::optional<SplitUri> ConvertToDictionary(std::string_view uri);

}  // namespace UriUtility
}  // namespace Tidewell
