/*
 * Gives each chat parameter its key in one place, so that the commands name no keys of their own
 * for them. Each method writes one parameter and returns the modifier, which lets a command chain
 * its calls.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "base/json/json.h"
#include "game/network/modifiers/parameter_writer.h"

namespace Tidewell {

// Writes the chat server's own parameters.
class ChatModifier : public ParameterWriter<ChatModifier> {
public:
  using ParameterWriter::ParameterWriter;

  ChatModifier& WriteMessageId(int64_t id) { return Write("messageID", id); }
  ChatModifier& WriteText(Text text) { return Write("text", text); }
  ChatModifier& WriteNeighborhoodId(int64_t id) { return Write("neighborhoodID", id); }
  // The object goes out as JSON text in a single parameter.
  ChatModifier& WriteData(const Json& data) { return Write("data", data.ToText()); }
  ChatModifier& WriteUniqueId(Text id) { return Write("uniqueID", id); }
  ChatModifier& WriteBeforeMilliseconds(std::optional<int64_t> milliseconds) { return WriteIf("before", milliseconds); }
  ChatModifier& WriteFromMilliseconds(std::optional<int64_t> milliseconds) { return WriteIf("from", milliseconds); }
  ChatModifier& WriteLimitFromMilliseconds(std::optional<int64_t> milliseconds) {
    return WriteIf("limitFrom", milliseconds);
  }
  ChatModifier& WritePlayerId(Text id) { return Write("player", id); }

private:
  // An absent value writes nothing and the chain goes on; a zero is a value and is written.
  ChatModifier& WriteIf(Text name, std::optional<int64_t> value) { return value ? Write(name, *value) : *this; }
};

}  // namespace Tidewell
