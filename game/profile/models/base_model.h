#pragma once

#include "game/core/providers/logic_module.h"
#include "game/profile/pipes/i_pipe.h"

namespace Tidewell {

// A typed view of one part of the player's state.
class IModel : public virtual Object {
public:
  // A copy of that part; an empty object when there is none.
  virtual Json ModelToken() const = 0;
  // Shows `look` the same part, where it lies when the model can: for a glance at a large part, such as a location's
  // items. `look` only reads; what it throws reaches the caller.
  virtual void InspectModelToken(const std::function<void(const Json&)>& look) const { look(ModelToken()); }
};

class IInitializableModel : public virtual IModel, public virtual ILogicModule {
public:
  virtual bool Initialized() const = 0;
  virtual Task<> InitializeFirstTimeMigration() = 0;
};

using ModelList = std::vector<Ref<IInitializableModel>>;

// A model with models below it. Each call makes a new set, which the caller initialises.
class IModelContainer : public virtual Object {
public:
  virtual ModelList CreateNestedModels() = 0;
};

// Knows where its part of the state lies, and the pipe that leads there. It keeps no copy.
class BaseModel : public BaseLogicModule, public virtual IInitializableModel {
public:
  BaseModel(std::string modelPath, Ref<IPipe> pipe) : _modelPath(std::move(modelPath)), _pipe(std::move(pipe)) {}

  const std::string& ModelPath() const { return _modelPath; }
  const Ref<IPipe>& Pipe() const { return _pipe; }

  Json ModelToken() const final;
  void InspectModelToken(const std::function<void(const Json&)>& look) const final;
  bool Initialized() const final { return _initialized; }
  Task<> InitializeFirstTimeMigration() final { return OnInitializeFirstTimeMigration(); }

protected:
  // Runs once, however often the model is initialised.
  virtual Task<> OnInitialized() { return {}; }

  // Runs once for each player, to clean up after the legacy client.
  virtual Task<> OnInitializeFirstTimeMigration() { return {}; }

  std::string PathOf(std::string_view key) const;

  // What the state holds at the model's path, when it holds anything.
  virtual Json::Kind StoredKind() const { return Json::Kind::Object; }
  // Whether a part of another kind at the model's path is damage to the farm; a model that mends its own part says no.
  virtual bool OddKindIsDamage() const { return true; }

  template <class T>
  T Read(std::string_view key, T defaultValue = {}) const {
    return _pipe->Read<T>(PathOf(key), std::move(defaultValue));
  }

  template <class T>
  void Write(std::string_view key, const T& value) const {
    _pipe->Write(PathOf(key), value);
  }

private:
  Task<> OnInitialize() final;
  bool IsEmptyRecord(const Json& stored) const;
  void ExpectStoredKind(const Json& stored) const;
  void ExpectStoredKind(Json::Kind kind, bool isEmpty) const;

  std::string _modelPath;
  Ref<IPipe> _pipe;
  bool _initialized = false;
};

}  // namespace Tidewell
