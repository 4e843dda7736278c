/*
 * Builds request addresses and takes them apart. A descriptor keeps the key of a network variable,
 * a path and a query, and joins them only when it is asked for the address, so a variable that
 * changes between two attempts is picked up by the second. The helpers join and split queries as
 * plain text.
 */
#include "game/network/requests/uri.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"

namespace Tidewell {
namespace {

class UriDescriptor final : public IUriDescriptor {
public:
  UriDescriptor(std::string uriKey, std::string uriPostfix, RequestParameters parameters)
      : _uriKey(std::move(uriKey)), _uriPostfix(std::move(uriPostfix)), _parameters(std::move(parameters)) {}

  std::string GetUri() const override {
    const auto server = Session::Service::Get<INetworkService>()->TryGetVariable(_uriKey);
    // An unknown key therefore fails when the address is asked for, not when the descriptor is
    // made.
    if (!server) throw NotFoundError(Format("Uri key '{}' not found in network environment", _uriKey));
    return UriUtility::BuildRequestUri(IsBlank(_uriPostfix) ? *server : *server + "/" + _uriPostfix, _parameters);
  }

private:
  std::string _uriKey;
  std::string _uriPostfix;
  RequestParameters _parameters;
};

}  // namespace

Ref<IUriDescriptor> Uri::Create(std::string uriKey, std::string uriPostfix, RequestParameters parameters) {
  return New<UriDescriptor>(std::move(uriKey), std::move(uriPostfix), std::move(parameters));
}

std::string UriUtility::BuildRequestUri(std::string uri, const RequestParameters& parameters) {
  char separator = '?';
  for (const auto& [key, value] : parameters) {
    // The exchange gives "?" once and "&" from then on: "u" with a=1 and a valueless b becomes
    // "u?a=1&b".
    uri += std::exchange(separator, '&') + key;
    if (value && !IsBlank(*value)) uri += "=" + *value;
  }
  return uri;
}

// Expects an address without a query, since the "?" is added unconditionally.
std::string UriUtility::BuildRequestUri(const std::string& uri, const std::string& key, const std::string& value) {
  return Format("{}?{}={}", uri, key, value);
}

std::optional<UriUtility::SplitUri> UriUtility::ConvertToDictionary(std::string_view uri) {
  constexpr std::string_view textScheme = "text://";
  if (uri.starts_with(textScheme)) uri.remove_prefix(textScheme.size());
  const auto pieces = Split(uri, "?");
  if (pieces.size() < 2) return std::nullopt;

  SplitUri split{.Base = pieces[0]};
  for (const std::string& part : Split(pieces[1], "&")) {
    if (part.empty()) continue;
    const auto pair = Split(part, "=");
    // A name without "=" gets an empty text, and a repeated name keeps its last value.
    split.Parameters[pair.at(0)] = pair.size() > 1 ? pair[1] : "";
  }
  return split;
}

}  // namespace Tidewell
