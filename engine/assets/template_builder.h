#pragma once

#include "engine/assets/template_node.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

// Turns the nodes of a template into scene objects that stand outside the scene, ready to be instantiated.
class TemplateBuilder final : private StoredLinks {
public:
  static Ref<SceneObject> Build(const TemplateNode& root, std::string file, StoredLinks& assets);

  // The object itself when it fits a field, else its first component that does, else null.
  static Ref<Object> PartThatFits(const Ref<SceneObject>& object, Fits fits);

private:
  TemplateBuilder(std::string file, StoredLinks& assets) : _assets(assets), _reader(std::move(file), *this) {}

  void CreateTree(const TemplateNode& node, SceneObject& object);
  void ReadMembers(const Json& members, SceneObject& object);
  void ReadFields(const TemplateNode& node, SceneObject& object);
  void Validate(SceneObject& object);

  Ref<Object> Resolve(const std::string& reference, Fits fits) override;
  void CheckAddress(const std::string& address) override { _assets.CheckAddress(address); }
  void CheckTextKey(const std::string& key) override { _assets.CheckTextKey(key); }

  StoredLinks& _assets;
  StoredReader _reader;
  Ref<SceneObject> _current;
};

}  // namespace Tidewell
