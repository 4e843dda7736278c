#pragma once

#include "base/async/task.h"
#include "base/stored/stored.h"
#include "game/profile/pipes/i_pipe.h"

namespace Tidewell {

class IMigrationModel;

// The value that an overrider is asked about.
struct OverriddenValue {
  std::string LegacyPath;
  std::string CurrentPath;
  Ref<IPipe> Pipe;  // Over the stored document: it takes legacy paths.
  Ref<IMigrationModel> MigrationModel;
};

// Takes over the values of one node of the structure, where renaming keys is not enough.
class IValueOverrider : public virtual Object {
public:
  virtual Task<> InitializeFirstTimeMigration(OverriddenValue place) = 0;

  // Nothing reads as the empty value of the asked type, whatever default the model has offered.
  virtual std::optional<Json> Read(const OverriddenValue& place, const std::type_info& askedType) const = 0;
  // Shows `look` what Read gives, or null for nothing; as IPipe::Inspect, for a glance that a read would copy.
  virtual void Inspect(const OverriddenValue& place, const std::type_info& askedType,
                       const std::function<void(const Json*)>& look) const {
    const std::optional<Json> madeUp = Read(place, askedType);
    look(madeUp ? &*madeUp : nullptr);
  }
  virtual void Write(const OverriddenValue& place, const PipeValue& value) const = 0;
  virtual void Remove(const OverriddenValue& place) const = 0;
};

// Does what the pipe would, so that an overrider says only what differs.
class BaseValueOverrider : public IValueOverrider {
public:
  Task<> InitializeFirstTimeMigration(OverriddenValue place) final {
    return OnInitializeFirstTimeMigration(std::move(place));
  }

  std::optional<Json> Read(const OverriddenValue& place, const std::type_info& askedType) const override {
    return place.Pipe->ReadToken(place.LegacyPath, askedType).Token;
  }
  void Write(const OverriddenValue& place, const PipeValue& value) const override {
    place.Pipe->WriteToken(place.LegacyPath, value);
  }
  void Remove(const OverriddenValue& place) const override { place.Pipe->Remove(place.LegacyPath); }

protected:
  virtual Task<> OnInitializeFirstTimeMigration(OverriddenValue) { return {}; }

  // The object stored at `path` of the pipe; an empty one where there is none, or something else.
  static Json StoredObject(const IPipe& pipe, const std::string& path) {
    if (path.empty() || !pipe.IsPathExist(path)) return Json::Object();
    Json stored = pipe.Read<Json>(path);
    return stored.IsObject() ? stored : Json::Object();
  }

  // Inspect for an overrider whose Read gives the stored value as it is: shown where it lies.
  static void InspectStored(const OverriddenValue& place, const std::type_info& askedType,
                            const std::function<void(const Json*)>& look) {
    place.Pipe->Inspect(place.LegacyPath, askedType, look);
  }
};

}  // namespace Tidewell
