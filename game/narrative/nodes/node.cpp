/*
 * Guards a node's life between Initialize and Release, and finds shared values by key and exact
 * type. The shared data is set before Initialize, so OnInitialize can already read it.
 */
#include "game/narrative/nodes/node.h"

#include "base/diagnostics/errors.h"
#include "game/core/session/session.h"
#include "game/narrative/nodes/shared_data.h"

namespace Tidewell {

const std::any* SharedData::Find(const std::string& key, const std::type_info& type) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return nullptr;
  if (found->second.type() != type)
    throw InvalidCastError("The shared value '" + key + "' is no " + FullTypeName(type));
  return &found->second;
}

void Node::Initialize() {
  if (_initialized) return;
  _context = Session::GetContext();
  // Set before the hook, so a nested Initialize from OnInitialize returns at once.
  _initialized = true;
  OnInitialize();
}

void Node::Release() {
  if (!_initialized) return;
  _initialized = false;
  _sharedData = nullptr;
  OnRelease();
}

void NodeExtensions::Initialize(const Ref<INode>& node, const Ref<SharedData>& sharedData) {
  node->SetSharedData(sharedData);
  node->Initialize();
}

}  // namespace Tidewell
