/*
 * Gives each kind of request its own set of parameter names on top of ParameterWriter. Every
 * writer stores one value under a fixed name in the caller's map and returns its modifier, so
 * calls chain and several modifiers can fill one map. Where they share a name, such as "cmd" or
 * "sessionId", the last writer wins.
 */
#pragma once

#include "base/text/text.h"
#include "game/network/modifiers/parameter_writer.h"

namespace Tidewell {

// Writes the parameters of the state server's writes.
class StateModifier : public ParameterWriter<StateModifier> {
public:
  using ParameterWriter::ParameterWriter;

  // The short and full signatures of CommonModifier cover this value and "cmd", so both must be
  // written before signing.
  StateModifier& WriteSessionId(Text id) { return Write("sessionId", id); }
  StateModifier& WriteServerVersion(Text version) { return Write("serverVersion", version); }
  StateModifier& WriteCmd(Text batch) { return Write("cmd", batch); }
  // Neither the short nor the full signature covers "state" or "serverVersion";
  // WriteOstraSignature does, if they are written first.
  StateModifier& WriteState(Text state) { return Write("state", state); }
};

// Writes which values of which other players are asked for.
class PlayersModifier : public ParameterWriter<PlayersModifier> {
public:
  using ParameterWriter::ParameterWriter;

  // The keys become one text, "level,name" for two of them. Commas are not escaped here, so a key
  // must not contain one.
  PlayersModifier& WriteKeys(const std::vector<std::string>& keys) { return Write("keys", Join(keys, ",")); }
  PlayersModifier& WriteUsers(const std::vector<std::string>& ids) { return Write("users", Join(ids, ",")); }
};

// Writes the parameters of the market server.
class MarketModifier : public ParameterWriter<MarketModifier> {
public:
  using ParameterWriter::ParameterWriter;

  MarketModifier& WriteFixNumbers(bool fixNumbers) { return Write("fixNumbers", fixNumbers); }
  // CommonModifier writes the same name, so on a shared map the later call replaces the earlier.
  MarketModifier& WriteUserIdToGetState(Text userId) { return Write("userIdToGetState", userId); }
  MarketModifier& WriteSessionId(Text id) { return Write("sessionId", id); }
  MarketModifier& WriteAutoCreate(bool autoCreate) { return Write("autoCreate", autoCreate); }
  MarketModifier& WriteCommand(Text command) { return Write("cmd", command); }
};

// Writes the parameters of the request for the remote environment.
class EnvironmentModifier : public ParameterWriter<EnvironmentModifier> {
public:
  using ParameterWriter::ParameterWriter;

  EnvironmentModifier& WriteIosSecret(Text signature) { return Write("ios_s", signature); }
  // Takes the networks as one finished text, unlike the lists of PlayersModifier, which are joined
  // on writing.
  EnvironmentModifier& WriteSns(Text socialNetworks) { return Write("sns", socialNetworks); }
  EnvironmentModifier& WriteVersion(Text version) { return Write("version", version); }
};

}  // namespace Tidewell
