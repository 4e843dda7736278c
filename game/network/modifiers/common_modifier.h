#pragma once

#include "game/network/modifiers/parameter_writer.h"

namespace Tidewell {

// Writes the parameters that many requests share, and their signatures. A signature covers only what has been written
// before it.
class CommonModifier : public ParameterWriter<CommonModifier> {
public:
  using ParameterWriter::ParameterWriter;

  // Without an argument these three write the environment's value.
  CommonModifier& WriteApplicationName(const std::optional<std::string>& name = std::nullopt);
  CommonModifier& WriteEnvironment(const std::optional<std::string>& environment = std::nullopt);
  CommonModifier& WriteSocialNetwork(const std::optional<std::string>& socialNetwork = std::nullopt);

  CommonModifier& WriteMethod(Text method) { return Write("method", method); }
  CommonModifier& WriteTable(Text table) { return Write("table", table); }
  CommonModifier& WriteId(Text id) { return Write("id", id); }
  CommonModifier& WriteIsQa(Text userId);
  // Who sends a request that only the testers' tools send: the tester's own id, whatever identity the session plays.
  CommonModifier& WriteTester();
  CommonModifier& WriteUserIdToGetState(Text userId) { return Write("userIdToGetState", userId); }
  CommonModifier& WriteStateId(Text id) { return Write("stateID", id); }
  CommonModifier& WriteRequestId(Text id) { return Write("reqId", id); }
  CommonModifier& WriteExtraParameters(Text names) { return Write("sargs", names); }
  CommonModifier& WriteR();
  CommonModifier& WriteRandom();
  CommonModifier& WriteProtocolImplementation(Text name) { return Write("protImpl", name); }

  // The short signature, which holds for a window of the device's time. The base is EnvironmentUtility::GetSBase.
  CommonModifier& WriteS(Text sBase);

  // The full signature of a state write.
  CommonModifier& WriteSs();

  // The signature over all values so far.
  CommonModifier& WriteOstraSignature();

  CommonModifier& WriteTimeLapse(int seconds) { return Write("timeLapse", seconds); }
  CommonModifier& WriteRealSpend(uint32_t amount) { return Write("realSpent", amount); }
  CommonModifier& WriteLevel(int level) { return Write("level", level); }
  CommonModifier& WriteUserName(Text name) { return Write("name", name); }
};

}  // namespace Tidewell
