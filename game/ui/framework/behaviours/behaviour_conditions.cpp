/*
 * Answers questions about which other popups are open, for behaviours that depend on them.
 * CheckConditions joins a list of conditions with a logical or, and the conditions here look for
 * another popup by its behaviour's group or by its model's class. They give a plain yes or no in
 * Holds, which the base's TryCheck turns round when the stored flag asks for it.
 */
#include "game/ui/framework/behaviours/behaviour_conditions.h"

#include <algorithm>

#include "game/core/collections/lists.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

bool CheckConditions(const BehaviourConditions& conditions, const UIElementTreeContext& context) {
  return conditions.empty() || std::ranges::any_of(conditions, [&](const auto& condition) {
           // A condition that cannot tell counts as a yes: "no" and "no answer" together pass, two
           // times "no" fails.
           return condition->TryCheck(context).value_or(true);
         });
}

// The top popup is another one, of one of these groups.
class GroupsIsVisibleBehaviourCondition final : public BaseUiBehaviourCondition {
  bool Holds(const UIElementTreeContext& context) const override {
    // With no top popup, or when the asking one is itself on top, this is a no, which an inverted
    // condition reports as a yes.
    const auto& first = context.FirstElement;
    return first && first != context.Element && first->Behaviour() &&
           Contains(_elementsGroups, first->Behaviour()->GroupUid());
  }

  std::vector<std::string> _elementsGroups;

  STORED(GroupsIsVisibleBehaviourCondition, BaseUiBehaviourCondition, _elementsGroups);
};

// Another popup, the top one or with `_checkAllModels` any, has a model of one of these classes.
class ModelsIsVisibleBehaviourCondition : public BaseUiBehaviourCondition {
  bool Holds(const UIElementTreeContext& context) const override {
    const auto matches = [&](const Ref<IUiElementHandler>& handler) {
      return handler && handler != context.Element && Contains(_modelTypes, handler->Model()->Key());
    };
    // With A on top of B, and only B's class listed, a third popup gets a yes with
    // `_checkAllModels` and a no without it.
    return _checkAllModels ? std::ranges::any_of(context.ActivatedElements, matches) : matches(context.FirstElement);
  }

  std::vector<std::string> _modelTypes;
  bool _checkAllModels = false;

  STORED(ModelsIsVisibleBehaviourCondition, BaseUiBehaviourCondition, _modelTypes, _checkAllModels);
};

// The same: in content, a class is its name.
class ModelsTypesIsVisibleBehaviourCondition final : public ModelsIsVisibleBehaviourCondition {
  STORED(ModelsTypesIsVisibleBehaviourCondition, ModelsIsVisibleBehaviourCondition);
};

REGISTER_STORED(BaseUiBehaviourCondition);
REGISTER_STORED(GroupsIsVisibleBehaviourCondition);
REGISTER_STORED(ModelsIsVisibleBehaviourCondition);
REGISTER_STORED(ModelsTypesIsVisibleBehaviourCondition);

}  // namespace Tidewell
