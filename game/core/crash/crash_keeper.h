#pragma once

#include <string>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

// Records what a piece of start-up work has in flight, for as long as that work holds it.
class CrashKeeperContainer final : public virtual Object {
public:
  explicit CrashKeeperContainer(const std::string& name);

  void CheckIn(const Object& target);
  void CheckOut(const Object& target);
  bool TrySetLog(const Object& target, std::string_view message);
  void SetContainerLog(std::string_view message);

  std::string Report() const;

private:
  struct Target {
    const Object* Identity;  // Only compared.
    std::string Entry;
  };

  std::string _containerLog;
  std::vector<Target> _targets;
};

struct CrashKeeper {
  static Ref<CrashKeeperContainer> CreateContainer(const std::string& name);

  // Adds the message to the target's entry in the first container that has it checked in.
  static void FindContainerAndSetLog(const Object& target, std::string_view message);
};

}  // namespace Tidewell
