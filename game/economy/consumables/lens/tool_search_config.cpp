/*
 * Decides which prepared answer, if any, the lens gives for a consumable. ToolSearchConfig finds
 * the consumable's entry, checks the conditions of its nodes in order and returns the first node
 * that holds. That node then offers either an action to run, as ToolSearchActionNode does, or the
 * items that its condition names, as ToolSearchInfoNode does. The search dereferences goods,
 * conditions and actions directly, which is why the Validate methods demand them.
 */
#include "game/economy/consumables/lens/tool_search_config.h"

#include "base/text/format.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

std::vector<std::string> BaseToolSearchNode::Validate() const {
  if (!_searchCondition) return {"_searchCondition: the node needs its condition"};
  return {};
}

std::vector<std::string> ToolConsumable::Validate() const {
  std::vector<std::string> problems;
  if (!_consumable) problems.push_back("_consumable: an entry needs its good");
  if (_searchNode.empty()) problems.push_back("_searchNode: an entry needs a node to search by");
  return problems;
}

class ToolSearchActionNode final : public BaseToolSearchNode {
public:
  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    if (!_searchAction) problems.push_back("_searchAction: the node needs its action");
    // The base's problems are appended, so a node that lacks both its action and its condition
    // reports two.
    std::ranges::copy(BaseToolSearchNode::Validate(), std::back_inserter(problems));
    return problems;
  }

private:
  bool TryRunAction() const override {
    // The result tells that an action was run, not how it ended.
    _searchAction->Initialize();
    _searchAction->Run();
    return true;
  }

  Ref<IAction> _searchAction;

  STORED(ToolSearchActionNode, BaseToolSearchNode, _searchAction);
};

// Points at the items that its condition is about.
class ToolSearchInfoNode final : public BaseToolSearchNode {
public:
  std::vector<std::string> Validate() const {
    // A missing condition falls through to the base's check, so it is reported as missing and not
    // as naming no items.
    if (SearchCondition() && !TryGetLocationItemInfo())
      return {"_searchCondition: the node's condition names no items"};
    return BaseToolSearchNode::Validate();
  }

private:
  Ref<ISearchLocationItemInfo> TryGetLocationItemInfo() const override {
    return As<ISearchLocationItemInfo>(SearchCondition());
  }

  STORED(ToolSearchInfoNode, BaseToolSearchNode);
};

// No entry at all is sound: every consumable then leads to an item that yields it.
class ToolSearchConfig final : public BaseConfig, public IToolSearchConfig {
public:
  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    // The index leads to the faulty entry: a third entry without its good gives
    // "_consumables[2]._consumable: an entry needs its good".
    for (size_t index = 0; index < _consumables.size(); ++index)
      for (const std::string& problem : _consumables[index].Validate())
        problems.push_back(Format("_consumables[{}].{}", index, problem));
    return problems;
  }

private:
  Task<Ref<BaseToolSearchNode>> TryGetToolSearchInfo(Ref<ConsumableConfig> config) const override {
    // Goods are matched by uid, not by reference. Of two entries for one good, only the first is
    // looked at.
    const auto entry = std::ranges::find(_consumables, config->Uid(),
                                         [](const ToolConsumable& each) { return each._consumable->Uid(); });
    if (entry == _consumables.end()) co_return nullptr;
    // One condition is awaited at a time: with results false, true, true, the second node is
    // returned and the third is not checked.
    for (const auto& node : entry->_searchNode)
      if ((co_await node->SearchCondition()->Check(false)).Result) co_return node;
    co_return nullptr;
  }

  std::vector<ToolConsumable> _consumables;

  STORED(ToolSearchConfig, BaseConfig, _consumables);
};

REGISTER_CHECKED_STORED(BaseToolSearchNode);
REGISTER_CHECKED_STORED(ToolSearchActionNode);
REGISTER_CHECKED_STORED(ToolSearchInfoNode);
REGISTER_CHECKED_STORED(ToolSearchConfig);

}  // namespace Tidewell
