/*
 * Connects contract messages to triggers. ContractTrigger keeps the two filters, by item config
 * and by contract, and fills the contract filter from uids when it was built in code. Its
 * subclasses subscribe on initialise to started, completed or collected contracts, run the filters
 * on the message and raise. Those that offer a number set it just before the raise and put it back
 * to 0 right after, so it has to be read during the raise.
 */
#include "game/narrative/triggers/contract_triggers.h"

#include <algorithm>

#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

void ContractTrigger::OnConstructed() {
  // The exchange empties the list, so a second call does not load the same uids again. A trigger
  // read from content has none, as the field is not stored.
  if (!_contractUidsToLoad.empty()) LoadContractConfigs(std::exchange(_contractUidsToLoad, {})).Forget();
}

Task<> ContractTrigger::LoadContractConfigs(std::vector<std::string> contractUids) {
  std::vector<Ref<ContractConfig>> found;
  for (const auto& uid : contractUids)
    if (auto config = co_await TryLoadContractConfigCommand<ContractConfig>(uid).Execute())
      found.push_back(std::move(config));
  // The filter is replaced in one go after the last load, so a message that arrives in between
  // does not meet a half-filled list. Uids that gave no config are left out.
  _contractConfig = std::move(found);
}

std::vector<AssetUid> ContractTrigger::GetAssets() const {
  std::vector<AssetUid> addresses;
  for (const auto& config : _locationItemConfigs)
    if (Alive(config)) addresses.emplace_back(config->Address());
  return addresses;
}

// Null entries match nothing but still make the list non-empty, so a list of nulls alone turns
// every item down.
bool ContractTrigger::CheckLocationItemConfigs(const std::string& locationItemUid) const {
  return _locationItemConfigs.empty() || std::ranges::any_of(_locationItemConfigs, [&](const auto& config) {
           return config && config->Uid() == locationItemUid;
         });
}

bool ContractTrigger::CheckContractConfigs(const std::string& contractUid) const {
  return _contractConfig.empty() || std::ranges::any_of(_contractConfig, [&](const auto& config) {
           return config && config->Uid() == contractUid;
         });
}

void StartedContractTrigger::OnInitialize() {
  _disposable = Message::Contract::Started::Subscribe(
      this,
      [this](const Message::Contract::Started& message) {
        // Both parts are needed for the filters, so a message that lacks either is ignored.
        if (!message.LocationItemModel || !message.ContractConfig) return;
        if (!CheckLocationItemConfigs(message.LocationItemModel->Uid()) ||
            !CheckContractConfigs(message.ContractConfig->Uid()))
          return;
        _value = 1;
        Raise();
        _value = 0;
      },
      Priority());
}

void CompletedContractTrigger::OnInitialize() {
  _disposable = Message::Contract::Completed::Subscribe(
      this,
      [this](const Message::Contract::Completed& message) {
        if (!message.LocationItemModel || !message.Contract) return;
        // The contract here is the profile's own record, whose Id is compared with the uids of the
        // configs.
        if (CheckLocationItemConfigs(message.LocationItemModel->Uid()) && CheckContractConfigs(message.Contract->Id))
          Raise();
      },
      Priority());
}

void CollectedContractTrigger::OnInitialize() {
  _disposable = Message::Contract::Collected::Subscribe(
      this,
      [this](const Message::Contract::Collected& message) {
        const auto& model = message.LocationItemModel;
        const auto& contract = message.ContractConfig;
        // Unlike the other two triggers, a missing model or contract does not stop the raise; its
        // filter is just not applied.
        if (model && !CheckLocationItemConfigs(model->Uid())) return;
        if (contract && !CheckContractConfigs(contract->Uid())) return;
        if (!_kind.empty()) {
          const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
          const auto item = provider && model ? provider->TryGetLocationItem(model->ItemId()) : nullptr;
          // With a kind set, the item itself has to be found, so a message without a model, or a
          // session without the provider, does not raise.
          if (!item || item->LocationItemKind() != _kind) return;
        }

        // Only the products that the config promises count, not what chance added to this collection.
        if (contract && contract->GetAttachmentContainer())
          for (const auto& product : contract->GetAttachmentContainer()->GetAttachmentsOf<IItemConsumableAttachment>())
            if (const auto config = product->GetItemConsumableConfig(); config && CheckContractConfigs(config->Uid())) {
              // Counts are not added up: the loop ends at the first product it takes, so if that
              // one promises 5 and a later one 3, the value is 5.
              _value = product->Count();
              break;
            }
        // Raises even when no product was taken; the value offered is then 0.
        Raise();
        _value = 0;
      },
      Priority());
}

REGISTER_STORED(ContractTrigger);
REGISTER_STORED(StartedContractTrigger);
REGISTER_STORED(CompletedContractTrigger);
REGISTER_STORED(CollectedContractTrigger);

}  // namespace Tidewell
