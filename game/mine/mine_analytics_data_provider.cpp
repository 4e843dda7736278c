/*
 * Turns mine messages into analytics events. The base class asks for the subscriptions, and each
 * handler unpacks its message and passes it to one of the Send methods, which builds its own
 * parameters and hands them to SendEvent. A subtype tells the events apart: open, close,
 * layer_destroyed or mining. Depth comes from the message when the mine is switched, but from the
 * progress model when a tile breaks.
 */
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/mine/mine_messages.h"
#include "game/mine/mine_progress_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

// Tells our own backend when the mine is opened and closed, each cell that breaks, and each find.
class MineAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  // The base run starts only after the profile service has been obtained.
  Task<> OnRun() override {
    _profileService = co_await Session::Service::RunAndGet<IProfileService>();
    co_await KwlAnalyticsDataProvider::OnRun();
  }

  // The handlers capture this as a bare pointer, so the subscriptions must not outlive the
  // provider.
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Mine::UiSwitched>(
        [this](const Message::Mine::UiSwitched& message) { SendSwitched(message.Shown, message.Depth); }));
    subscriptions.push_back(On<Message::Mine::TileDestroyed>(
        [this](const Message::Mine::TileDestroyed& message) { SendTileDestroyed(message.ToolType); }));
    subscriptions.push_back(On<Message::Mine::AttachmentsProcessed>(
        [this](const Message::Mine::AttachmentsProcessed& message) { SendMining(message.Container); }));
    return subscriptions;
  }

  void SendSwitched(bool opened, int depth) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, opened ? _openSubtype : _closeSubtype);
    parameters.Add(_depthKey, static_cast<int32_t>(depth));
    SendEvent(std::move(parameters));
  }

  // The message brings the tool but no depth, so the depth is whatever the progress model holds
  // when the message is handled. Without a model the event is dropped and an error logged.
  void SendTileDestroyed(MineToolType tool) {
    const auto progress = ProfileServiceUtility::GetModel<IMineProgressModel>();
    if (!progress) {
      Log::Error("MineAnalyticsDataProvider Couldn't get mine progress model!");
      return;
    }
    AnalyticsParameters parameters;
    // Sent for each TileDestroyed message, that is for a single cell, although the subtype speaks
    // of a layer.
    parameters.Add(SUBTYPE_KEY, _layerDestroyedSubtype);
    parameters.Add(_depthKey, static_cast<int32_t>(progress->Depth()));
    parameters.Add(_toolKey, std::string(EnumName(tool)));
    SendEvent(std::move(parameters));
  }

  void SendMining(const Ref<AttachmentContainer>& container) {
    if (!container) {
      Log::Error("MineAnalyticsDataProvider Container is null!");
      return;
    }
    // One event goes out for each item attachment: a container with two of them sends two mining
    // events, and one with none sends nothing.
    for (const auto& attachment : container->GetAttachmentsOf<IItemConsumableAttachment>()) {
      const auto config = attachment->GetItemConsumableConfig();
      // Built anew in each pass, because SendEvent takes the parameters by move.
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _miningSubtype);
      // An attachment without a config is still reported, with an empty item and its real amount.
      parameters.Add(_itemKey, config ? config->Uid() : std::string());
      parameters.Add(_amountKey, static_cast<int32_t>(attachment->Count()));
      SendEvent(std::move(parameters));
    }
  }

  std::string _closeSubtype = "close";
  std::string _openSubtype = "open";
  std::string _layerDestroyedSubtype = "layer_destroyed";
  std::string _miningSubtype = "mining";
  std::string _depthKey = "depth";
  std::string _toolKey = "tool";
  std::string _itemKey = "item";
  std::string _amountKey = "amount";
  // Fetched in OnRun and therefore left out of the STORED list.
  Ref<IProfileService> _profileService;

  STORED(MineAnalyticsDataProvider, KwlAnalyticsDataProvider, _closeSubtype, _openSubtype, _layerDestroyedSubtype,
         _miningSubtype, _depthKey, _toolKey, _itemKey, _amountKey);
};

REGISTER_STORED(MineAnalyticsDataProvider);

}  // namespace Tidewell
