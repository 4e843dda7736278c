#include "game/economy/consumables/lens/tool_search_config.h"

#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

class ToolSearchActionNode final : public BaseToolSearchNode {
  bool TryRunAction() const override {
    _searchAction->Initialize();
    _searchAction->Run();
    return true;
  }

  Ref<IAction> _searchAction;

  STORED(ToolSearchActionNode, BaseToolSearchNode, _searchAction);
};

// Points at the items that its condition is about.
class ToolSearchInfoNode final : public BaseToolSearchNode {
  Ref<ISearchLocationItemInfo> TryGetLocationItemInfo() const override {
    return As<ISearchLocationItemInfo>(SearchCondition());
  }

  STORED(ToolSearchInfoNode, BaseToolSearchNode);
};

class ToolSearchConfig final : public BaseConfig, public IToolSearchConfig {
  Task<Ref<BaseToolSearchNode>> TryGetToolSearchInfo(Ref<ConsumableConfig> config) const override {
    const auto entry = std::ranges::find(_consumables, config->Uid(),
                                         [](const ToolConsumable& each) { return each._consumable->Uid(); });
    if (entry == _consumables.end()) co_return nullptr;
    for (const auto& node : entry->_searchNode)
      if ((co_await node->SearchCondition()->Check(false)).Result) co_return node;
    co_return nullptr;
  }

  std::vector<ToolConsumable> _consumables;

  STORED(ToolSearchConfig, BaseConfig, _consumables);
};

REGISTER_STORED(BaseToolSearchNode);
REGISTER_STORED(ToolSearchActionNode);
REGISTER_STORED(ToolSearchInfoNode);
REGISTER_STORED(ToolSearchConfig);

}  // namespace Tidewell
