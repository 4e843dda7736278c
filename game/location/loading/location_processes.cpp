/*
 * Supplies the location steps of a process list: create, enter, announce the end of loading, and
 * destroy. The first three share a base that holds a reference to the location's config and loads
 * it when the step runs, while destroying needs no config. The steps report through loading
 * messages, location messages or both, and modules such as LocationModuleCore react to those
 * instead of being called from here.
 */
#include "game/core/messages/other_messages.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_config_holder.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/services/content/commands/asset_references.h"

// The steps with which a process list brings a location up and takes it down.
namespace Tidewell {

class BaseLocationProcess : public BaseProcess, public ILocationConfigHolder {
public:
  const AssetReference& LocationConfigReference() const final { return _locationConfig; }
  void SetLocationConfigReference(const AssetReference& reference) final { _locationConfig = reference; }
  // Names the config type that the reference has to lead to. LoadLocationConfig loads with the
  // same type, so the two must change together.
  const std::type_info& GetConfigReferenceType() const final { return typeid(ILocationConfig); }

protected:
  Task<Ref<ILocationConfig>> LoadLocationConfig() const { return Load<ILocationConfig>(_locationConfig); }

private:
  AssetReference _locationConfig;

  STORED(BaseLocationProcess, BaseProcess, _locationConfig);
};

class CreateLocationProcess final : public BaseLocationProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    // The first flag is false before the work and true after it, so a step that fails by an
    // exception in between sends no closing message.
    SendLoadingMessage(false, true);
    const auto config = co_await LoadLocationConfig();
    // The flag is inverted on the way in: the default false reaches the service as true.
    co_await Session::Service::Get<ILocationService>()->CreateLocation(config, !_isFriendLocation);
    SendLoadingMessage(true, true);
  }

  bool _isFriendLocation = false;

  STORED(CreateLocationProcess, BaseLocationProcess, _isFriendLocation);
};

class EnterLocationProcess final : public BaseLocationProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false, true);
    const auto config = co_await LoadLocationConfig();
    // The closing message comes before the announcements below, so their listeners run once this
    // step has reported itself done.
    SendLoadingMessage(true, true);
    // The entered location's own module answers this by activating its skins and marking an Idle
    // record Started; for the town, running modules check whether their event is over.
    Message::Location::Transition::Publish(config->Uid(), LocationStateTransition::Enter);
    Message::Location::Migration::Finished::Publish(config->Uid(), "");
    Message::Other::Event::Publish("startZoomComplete");
  }

  STORED(EnterLocationProcess, BaseLocationProcess);
};

// Separate from the enter step, so a list can run other steps between the entry and this
// announcement.
class AfterLocationLoadingProcess final : public BaseLocationProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    const auto config = co_await LoadLocationConfig();
    Message::Location::Event::EnterLocationComplete::Publish(config->Uid());
  }

  STORED(AfterLocationLoadingProcess, BaseLocationProcess);
};

class DestroyLocationProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false, true);
    // With no service there is nothing to destroy, and both loading messages still go out.
    if (const auto service = LocationUtility::Service()) service->DestroyLocation();
    SendLoadingMessage(true, true);
    co_return;
  }

  STORED(DestroyLocationProcess, BaseProcess);
};

REGISTER_STORED(BaseLocationProcess);
REGISTER_STORED(CreateLocationProcess);
REGISTER_STORED(EnterLocationProcess);
REGISTER_STORED(AfterLocationLoadingProcess);
REGISTER_STORED(DestroyLocationProcess);

}  // namespace Tidewell
