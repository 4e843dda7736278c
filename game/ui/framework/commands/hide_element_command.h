#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class IUiElementHandler;
class IUiElementModel;

// Closes the element of a model, with its animation. It costs one look-up when there is none.
class HideElementCommand {
public:
  explicit HideElementCommand(Ref<IUiElementModel> model) : _model(std::move(model)) {}
  explicit HideElementCommand(const Ref<IUiElementHandler>& handler);

  Task<> Execute() const;

private:
  Ref<IUiElementModel> _model;
};

// The same for tear-down, when the UI service may be gone.
class HideElementSafeCommand {
public:
  explicit HideElementSafeCommand(Ref<IUiElementModel> model) : _model(std::move(model)) {}
  explicit HideElementSafeCommand(const Ref<IUiElementHandler>& handler);

  Task<> Execute() const;

private:
  Ref<IUiElementModel> _model;
};

// Closes the first element whose model has the alias.
class HideElementByAliasCommand {
public:
  explicit HideElementByAliasCommand(std::string elementAlias) : _elementAlias(std::move(elementAlias)) {}

  static Ref<IUiElementModel> TryGetElementModel(const std::string& elementAlias);
  Task<> Execute() const;

private:
  std::string _elementAlias;
};

// Closes the top popup as a tap on the veil would, and announces that.
struct HideLastPopupCommand {
  Task<> Execute(this HideLastPopupCommand self);
};

// Closes every popup, visible or waiting.
struct HideAllPopupsCommand {
  Task<> Execute() const;
};

// Closes them all together.
Task<> HideElements(const std::vector<Ref<IUiElementHandler>>& handlers);

// Until the first frame in which the handler is no longer valid.
Task<> WaitHide(const Ref<IUiElementHandler>& handler);

}  // namespace Tidewell
