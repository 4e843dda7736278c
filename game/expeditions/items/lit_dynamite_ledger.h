#pragma once

#include <string>
#include <vector>

#include "base/object/object.h"
#include "engine/loop/engine.h"

namespace Tidewell {

// What dynamite that has been lit still owes: a blast is paid for at its moment, seconds after the tap, and until
// then what the player holds must not light a second one with the same stick or booster.
class LitDynamiteLedger final : public EngineModule {
public:
  // Owed by `owner` until it settles or is gone.
  static void Owe(const Ref<Object>& owner, std::string uid, int count);
  static void Settle(const Object* owner);
  static int Owed(const std::string& uid);

private:
  struct Debt {
    Weak<Object> Owner;
    std::string Uid;
    int Count = 0;
  };
  std::vector<Debt> _debts;
};

}  // namespace Tidewell
