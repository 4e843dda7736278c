#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class INews;
class SceneObject;

class NewsPopupModel final : public BaseUiElementModel {
public:
  std::vector<Ref<INews>> News;
};

// One element of the popup's lists: the entry and the template that shows it.
class NewsItemWrapperItemModel final : public BaseUiElementModel {
public:
  Ref<INews> News;
  Ref<SceneObject> NewsItem;  // The template of the entry's kind.
};

// The rewards of one entry, and a claim button that reports itself.
class NewsRewardPopupModel final : public BaseUiElementModel {
public:
  Ref<INews> NewsItem;
  std::vector<std::pair<std::string, int>> Rewards;
};

// Opens the news popup over whatever is shown.
struct ShowNewsPopupCommand {
  Task<> Execute(this ShowNewsPopupCommand self);
};

}  // namespace Tidewell
