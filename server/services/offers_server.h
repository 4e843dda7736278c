#pragma once

#include <string>

#include "server/http/http_message.h"

namespace Tidewell {

// Chooses the offers of a player from a catalogue of items. It keeps nothing: the answer follows from the request.
// An item of the catalogue carries two attributes of the server's own, which the answer leaves out: "level", the
// player level from which it is offered, and "targetOnly", for an item that is sent only when a client aims at it.
class OffersServer {
public:
  OffersServer();

  ServerReply Feed(const ServerCall& call) const;

  // Replaces the catalogue; malformed text is a FormatError.
  void SetCatalogue(std::string catalogue);

private:
  std::string _catalogue;
};

}  // namespace Tidewell
