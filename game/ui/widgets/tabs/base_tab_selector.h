#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class TabTarget;

class BaseTabSelectorModel : public BaseUiElementModel {
public:
  bool DefaultSelected = false;
  bool IsDisabled = false;
  std::function<void(bool)> OnSwitched;  // The old tab hears "off" before the new one hears "on".
  Weak<Tidewell::TabTarget> TabTarget;   // Set when the strip is built.
};

class ITabSelector : public virtual Object {
public:
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool isSelected) = 0;
  virtual Ref<BaseTabSelectorModel> SelectorModel() const = 0;
};

// One tab of a TabTarget's strip.
class TabSelectorCore : public BaseUiElement<BaseTabSelectorModel>, public ITabSelector, public IPointerPressHandler {
public:
  bool Selected() const final { return _selected; }
  void SetSelected(bool isSelected) final;
  Ref<BaseTabSelectorModel> SelectorModel() const final { return Model(); }
  void OnPointerClick(const PointerEvent&) override;

protected:
  // An override calls these too.
  void OnShow() override { UpdateView(); }
  virtual void UpdateView();
  virtual void SelectTab();
  const Ref<SceneObject>& SelectedView() const { return _selectedView; }
  const Ref<SceneObject>& DeselectedView() const { return _deselectedView; }

private:
  Ref<SceneObject> _selectedView;
  Ref<SceneObject> _deselectedView;
  bool _selected = false;

  STORED(TabSelectorCore, BaseUiElement, _selectedView, _deselectedView);
};

template <class TModel>
class BaseTabSelector : public TabSelectorCore {
public:
  Ref<TModel> Model() const { return Cast<TModel>(BaseModel()); }
};

}  // namespace Tidewell
