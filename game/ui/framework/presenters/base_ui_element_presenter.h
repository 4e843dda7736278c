#pragma once

#include "base/events/event.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/show_element_parameters.h"

namespace Tidewell {

class IClickable;
class IDraggable;

// Owns one model, and shows, refreshes and hides its element on request.
class IUiElementPresenter : public virtual Object {
public:
  virtual Ref<IUiElementModel> BaseModel() const = 0;
  virtual void SetBaseModel(const Ref<IUiElementModel>& model) = 0;
  // Whether the model has an element, which may still be loading or waiting its turn.
  virtual bool IsVisible() const = 0;

  virtual void ShowTarget(ShowElementCallback callback = nullptr) = 0;
  virtual void UpdateTarget() = 0;
  virtual void HideTarget() = 0;
  // Dropping a presenter leaves its element where it is; this is what ends it.
  virtual void Dispose() = 0;

  // Whoever hid it.
  Event<> UiElementHidedEvent;
};

// Held while a tap on an item of the map is answered: what a presenter shows meanwhile is what the tap opened, as a
// factory's bubble or a field's seeds, however its item's state came to show it.
class OpeningByTap {
public:
  OpeningByTap() { ++_depth; }
  ~OpeningByTap() { --_depth; }
  OpeningByTap(const OpeningByTap&) = delete;
  OpeningByTap& operator=(const OpeningByTap&) = delete;

  static bool IsAnswering() { return _depth > 0; }

private:
  static inline int _depth = 0;
};

// All of BaseUiElementPresenter that does not depend on the class of its model.
class UiElementPresenterCore : public virtual IUiElementPresenter {
public:
  const AssetReference& OverrideViewReference() const { return _overrideViewReference; }
  const std::vector<Ref<IObserverComponent>>& ObserverComponents() const { return _observerComponents; }
  bool IsVisible() const final;

  void ShowTarget(ShowElementCallback callback = nullptr) override;
  void UpdateTarget() final { BaseModel()->UpdateModel(); }
  void HideTarget() override;
  void Dispose() override;
  void AddToCompositeDisposable(Subscription subscription) { _compositeDisposable += std::move(subscription); }
  // What it shows from now on comes by itself (`ShowElementParameters::ComesByItself`), not at the player's input.
  void SetComesByItself(bool comesByItself) { _comesByItself = comesByItself; }

protected:
  explicit UiElementPresenterCore(AssetReference overrideViewReference)
      : _overrideViewReference(std::move(overrideViewReference)) {}

  // An override calls this too.
  void OnConstructed() override;
  // The rules by which the element goes. All they can do is hide it, so they are heard only from ShowTarget, or from
  // whenever else the model's element comes on screen, until it has gone: a tap then reaches the few shown, not
  // every presenter of the town.
  virtual void ListenWhileShown(Subscriptions&) {}
  // After the model has been replaced.
  void FollowModel();
  // For each of the model's pointer components, as the presenter is made.
  virtual void HandleComponent(IClickable&) {}
  virtual void HandleComponent(IDraggable&) {}
  virtual void OnDispose() = 0;

  bool IsDisposed() const { return _isDisposed; }

  Subscriptions _compositeDisposable;

private:
  void StartListening();
  void OnElementHid();

  AssetReference _overrideViewReference;
  Subscriptions _modelEvents;
  Subscriptions _whileShown;
  std::vector<Ref<IObserverComponent>> _observerComponents;
  bool _comesByItself = false;
  bool _isDisposed = false;
};

template <class TElementModel>
class BaseUiElementPresenter : public UiElementPresenterCore {
public:
  explicit BaseUiElementPresenter(Ref<TElementModel> model, AssetReference overrideViewReference = {})
      : UiElementPresenterCore(std::move(overrideViewReference)), _model(std::move(model)) {}

  const Ref<TElementModel>& Model() const { return _model; }
  void SetModel(Ref<TElementModel> model) {
    _model = std::move(model);
    FollowModel();
  }
  Ref<IUiElementModel> BaseModel() const final { return _model; }
  void SetBaseModel(const Ref<IUiElementModel>& model) final { SetModel(Cast<TElementModel>(model)); }

private:
  Ref<TElementModel> _model;
};

// A presenter that only hides its element when it is disposed.
template <class TElementModel>
class SimpleUiElementPresenter : public BaseUiElementPresenter<TElementModel> {
public:
  using BaseUiElementPresenter<TElementModel>::BaseUiElementPresenter;

protected:
  void OnDispose() override { this->HideTarget(); }
};

// For an element that no tap on the map takes away.
class PermanentPresenter final : public SimpleUiElementPresenter<BaseUiElementModel> {
public:
  using SimpleUiElementPresenter::SimpleUiElementPresenter;
};

}  // namespace Tidewell
