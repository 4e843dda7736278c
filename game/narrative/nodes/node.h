#pragma once

#include <vector>

#include "base/stored/stored.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/lifetime/initializable.h"

namespace Tidewell {

class Context;
class SharedData;

// A trigger, condition or action of a script, or a host of such. A host works on its own DeepCopy of stored nodes.
class INode : public virtual IInitializable {
public:
  // Some hosts give their nodes none.
  virtual const Ref<SharedData>& GetSharedData() const = 0;
  virtual void SetSharedData(Ref<SharedData> sharedData) = 0;
  // The session's context when the node was initialised.
  virtual Ref<Context> GetContext() const = 0;
};

// Owns nested nodes or a lasting effect, and must be stopped for good when its host is torn down.
class IReflexHolder : public virtual Object {
public:
  virtual void ForceStop() = 0;
};

class IProgressable : public virtual Object {
public:
  virtual uint32_t CurrentProgress() const = 0;
  virtual uint32_t TargetProgress() const = 0;
};

class Node : public virtual INode, public virtual IAssetsHolder {
public:
  const Ref<SharedData>& GetSharedData() const final { return _sharedData; }
  void SetSharedData(Ref<SharedData> sharedData) final { _sharedData = std::move(sharedData); }
  Ref<Context> GetContext() const override { return _context; }
  std::vector<AssetUid> GetAssets() const override { return {}; }

  // Each does nothing when it is said twice in a row.
  void Initialize() final;
  void Release() final;

protected:
  // Between an Initialize and the next Release.
  bool IsInitialized() const { return _initialized; }
  virtual void OnInitialize() {}
  // The shared data is gone by now.
  virtual void OnRelease() {}

  Ref<Context> _context;

private:
  Ref<SharedData> _sharedData;
  bool _initialized = false;
};

// What a host does with a node, or with a list of them.
struct NodeExtensions {
  static void Initialize(const Ref<INode>& node, const Ref<SharedData>& sharedData);

  template <class T>
  static void Initialize(const std::vector<Ref<T>>& nodes, const Ref<SharedData>& sharedData) {
    for (const auto& node : nodes) Initialize(node, sharedData);
  }

  template <class T>
  static void Release(const std::vector<Ref<T>>& nodes) {
    for (const auto& node : nodes)
      if (node) node->Release();
  }
};

struct ReflexExtensions {
  template <class T>
  static void DeinitRecursively(const std::vector<Ref<T>>& nodes) {
    for (const auto& node : nodes)
      if (const auto holder = As<IReflexHolder>(node)) holder->ForceStop();
  }
};

}  // namespace Tidewell
