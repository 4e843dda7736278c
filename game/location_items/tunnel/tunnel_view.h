#pragma once

#include "base/object/enum.h"
#include "engine/scene/component.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class SkeletonAnimation;
template <class T>
class ValueTween;

enum class TunnelCustomerType { Car = 0, Bike = 1 };
ENUM_NAMES(TunnelCustomerType, Car, Bike);

// A vehicle that comes out of the tunnel, waits at the stop and drives back in.
class TunnelCustomerView : public Component {
public:
  TunnelCustomerType CustomerType() const { return _customerType; }

  // Shows the vehicle at `start` and drives it to `finish`.
  virtual void Arrive(Vector3 start, Vector3 finish);

  // From `finish` back to `start`; then the vehicle is hidden and `onDeparted` runs.
  void Depart(Vector3 start, Vector3 finish, Action onDeparted);

  std::string CustomerId;
  float CustomerMoveDuration = 2;

protected:
  Ref<ValueTween<Vector3>> DriveFrom(Vector3 start, Vector3 finish) const;

private:
  TunnelCustomerType _customerType = TunnelCustomerType::Car;

  STORED(TunnelCustomerView, Component, CustomerId, CustomerMoveDuration, _customerType);
};

// A vehicle whose driver waves once it has stopped.
class TunnelCustomerAnimatedView final : public TunnelCustomerView {
public:
  void Arrive(Vector3 start, Vector3 finish) override;
  void PlayHelloAnimation() const;

private:
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _standAnimation;
  std::string _helloAnimation;

  STORED(TunnelCustomerAnimatedView, TunnelCustomerView, _skeletonAnimation, _standAnimation, _helloAnimation);
};

// The tunnel in its rock face: the vehicles of its customers, where they come out and where they stop, and the phone
// that rings when the next customer is on the way.
class TunnelView final : public ClickableView {
public:
  const std::vector<std::string>& TunnelCustomerIds() const { return _tunnelCustomerIds; }
  std::optional<TunnelCustomerType> CurrentCustomerType() const;
  bool HasCurrentCustomer() const { return static_cast<bool>(_currentCustomerView); }

  // Picks the vehicle of that customer for the next Arrive and Depart; nothing moves.
  void SetupCustomer(const std::string& customerId);
  void Arrive() const;
  void Depart(Action onDeparted) const;
  void Ring() const;

  Ref<ClickableView> PhoneView;

private:
  void OnValidate() override;

  Ref<SkeletonAnimation> _phoneAnimation;
  std::string _phoneRingAnimationName;
  std::string _phoneStayAnimationName;
  std::vector<Ref<TunnelCustomerView>> _customerViews;
  Ref<SceneObject> _customerStartPosition;
  Ref<SceneObject> _customerFinishPosition;
  float _ringDuration = 2;
  std::vector<std::string> _tunnelCustomerIds;
  Ref<TunnelCustomerView> _currentCustomerView;

  STORED(TunnelView, ClickableView, _phoneAnimation, _phoneRingAnimationName, _phoneStayAnimationName, _customerViews,
         _customerStartPosition, _customerFinishPosition, _ringDuration, _tunnelCustomerIds, PhoneView);
};

}  // namespace Tidewell
