#pragma once

#include <string>

#include "base/object/object.h"

namespace Tidewell {

class IDataContainer;

// Names the location that a chain of processes works on. It is disposed when the session gets another.
class Context final : public virtual Object {
public:
  explicit Context(std::string locationUid, Ref<IDataContainer> data = nullptr);

  const std::string& LocationUid() const { return _uid; }
  const Ref<IDataContainer>& Data() const { return _data; }
  bool IsValid() const { return _isValid; }
  void Dispose();

  std::string ToString() const;

private:
  static inline int _globalId = 0;

  std::string _uid;
  int _id = _globalId++;
  Ref<IDataContainer> _data;
  bool _isValid = true;
};

// False only for a context that has been disposed.
bool Validate(const Ref<Context>& context, bool isLogEnabled = true);

}  // namespace Tidewell
