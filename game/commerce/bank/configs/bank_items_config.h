/*
 * Describes what the banks sell: packs, bundles with extra goods, the banks that list them, and a
 * table of modifiers by player level. Callers work with the interfaces, while the concrete classes
 * hold the fields that STORED lists. A config hands out its banks, a bank hands out its packs, and
 * a currency bank can also find one pack by uid. Packs are passed on as Ref, so the few values
 * that are set at run time, the purchase sound and the novelty of a bundle, are seen by every
 * holder of the same object.
 */
#pragma once

#include "base/stored/asset_reference.h"
#include "game/commerce/store/purchase_source.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class AttachmentContainer;
class ICondition;
class ITrigger;
class SkeletonData;

// One pack of a currency. A diamond pack is sold for real money as the in-app product `PriceCurrencyUid`; any other
// costs `Price` diamonds.
class IBankItem : public virtual IPurchaseSource {
public:
  virtual const std::string& Uid() const = 0;
  virtual const std::string& PriceCurrencyUid() const = 0;
  virtual int Quantity() const = 0;
  virtual int Price() const = 0;
  virtual int Index() const = 0;
  virtual int Weight() const = 0;
  virtual const std::string& AnimationName() const = 0;
  // The type is qualified because the method of the same name hides the class inside this scope.
  // The overrides and fields below need the same spelling.
  virtual const Ref<Tidewell::SkeletonData>& SkeletonData() const = 0;
  // Whether the pack is offered at all.
  virtual const std::vector<Ref<ICondition>>& DisplayingConditions() const = 0;
  // Whether it may take a place in the compact bank.
  virtual const std::vector<Ref<ICondition>>& SortingConditions() const = 0;
  virtual const AssetReference& BuyAudioClip() const = 0;
  // The one setter of a plain pack: the clip is attached at run time and is not part of the stored
  // content.
  virtual void SetBuyAudioClip(AssetReference clip) = 0;
};

// A pack with more goods besides its currency.
class IBankBundle : public virtual IBankItem {
public:
  virtual const std::string& BundleNameLocalizationKey() const = 0;
  virtual const Ref<AttachmentContainer>& AdditionalItemAttachmentContainer() const = 0;
  virtual bool IsStarterPack() const = 0;
  // Not seen yet; kept by the bank provider on the shared object.
  virtual bool IsNew() const = 0;
  virtual void SetIsNew(bool isNew) = 0;
  virtual const std::string& IdleAnimationName() const = 0;
  virtual const std::string& ActiveAnimationName() const = 0;
};

// IBankItem is a virtual base so that BankBundle, which reaches it through BankItem and through
// IBankBundle, holds it once. The getters implemented here then serve the bundle's interface too,
// and a bundle converts to IBankItem without ambiguity. Dropping `virtual` on either path would
// break that.
class BankItem : public virtual IBankItem {
public:
  // As a purchase source a pack goes by its own uid, so SourceUid and Uid give the same string.
  const std::string& SourceUid() const override { return _uid; }
  const std::string& Uid() const override { return _uid; }
  const std::string& PriceCurrencyUid() const override { return _priceCurrencyUid; }
  int Quantity() const override { return _quantity; }
  int Price() const override { return _price; }
  int Index() const override { return _index; }
  int Weight() const override { return _weight; }
  const std::string& AnimationName() const override { return _animationName; }
  const Ref<Tidewell::SkeletonData>& SkeletonData() const override { return _skeletonData; }
  const std::vector<Ref<ICondition>>& DisplayingConditions() const override { return _displayingConditions; }
  const std::vector<Ref<ICondition>>& SortingConditions() const override { return _sortingConditions; }
  const AssetReference& BuyAudioClip() const override { return _buyAudioClip; }
  void SetBuyAudioClip(AssetReference clip) override { _buyAudioClip = std::move(clip); }

  // Not virtual: called through a BankItem that is really a bundle, it checks only the pack's
  // rules. The bundle's name is checked only when the call is made on BankBundle.
  std::vector<std::string> Validate() const;

private:
  std::string _uid;
  std::string _priceCurrencyUid;
  // The default of 0 fails Validate, which asks for at least 1, so a pack that leaves its quantity
  // out is reported.
  int _quantity = 0;
  int _price = 0;
  int _index = 0;
  int _weight = 0;
  std::string _animationName;
  Ref<Tidewell::SkeletonData> _skeletonData;
  std::vector<Ref<ICondition>> _displayingConditions;
  std::vector<Ref<ICondition>> _sortingConditions;
  // Left out of STORED on purpose of use: it stays a default reference until SetBuyAudioClip is
  // called.
  AssetReference _buyAudioClip;

  STORED(BankItem, Object, _uid, _priceCurrencyUid, _quantity, _price, _index, _weight, _animationName, _skeletonData,
         _displayingConditions, _sortingConditions);
};

// Adds a name, extra goods and two more animations to a pack. As it is also a BankItem, it
// inherits the uid, price and conditions, and can be returned wherever an IBankItem is expected,
// as TryGetItem does.
class BankBundle final : public BankItem, public virtual IBankBundle {
public:
  const std::string& BundleNameLocalizationKey() const override { return _bundleNameLocalizationKey; }
  const Ref<AttachmentContainer>& AdditionalItemAttachmentContainer() const override {
    return _additionalItemAttachmentContainer;
  }
  bool IsStarterPack() const override { return _isStarterPack; }
  bool IsNew() const override { return _isNew; }
  void SetIsNew(bool isNew) override { _isNew = isNew; }
  const std::string& IdleAnimationName() const override { return _idleAnimationName; }
  const std::string& ActiveAnimationName() const override { return _activeAnimationName; }

  std::vector<std::string> Validate() const;

private:
  std::string _bundleNameLocalizationKey;
  // Validate does not require it, so code that reads the additional goods has to allow for an
  // empty Ref.
  Ref<AttachmentContainer> _additionalItemAttachmentContainer;
  bool _isStarterPack = false;
  std::string _idleAnimationName;
  std::string _activeAnimationName;
  // Run-time state, absent from STORED: a bundle starts as not new until SetIsNew(true) is called
  // on it.
  bool _isNew = false;

  STORED(BankBundle, BankItem, _bundleNameLocalizationKey, _additionalItemAttachmentContainer, _isStarterPack,
         _idleAnimationName, _activeAnimationName);
};

// What one bank sells, and how it is shown.
class IBaseBankItemsInfo : public virtual Object {
public:
  virtual const std::string& TitleLocalizationKey() const = 0;
  // The uid of what the bank sells, as opposed to DefaultPriceCurrencyUid, which names what is
  // paid with. Validate rejects a blank one.
  virtual const std::string& CommodityUid() const = 0;
  // Packs of anything but diamonds are priced in diamonds.
  const std::string& DefaultPriceCurrencyUid() const;
  virtual const AssetReference& BankViewReference() const = 0;
};

// Derives virtually from the common interface, so that a concrete bank can combine it with
// BaseBankItemsInfo and still have a single IBaseBankItemsInfo, whose getters the base class
// implements.
class IBankCurrencyItemsInfo : public virtual IBaseBankItemsInfo {
public:
  // Returned by value: the list is built anew at each call, so keep the result when it is needed
  // repeatedly. Adding to it or removing from it does not alter the bank, but the packs that it
  // refers to are the bank's own.
  virtual std::vector<Ref<IBankItem>> BankItems() const = 0;
  virtual std::vector<Ref<IBankBundle>> BankBundles() const = 0;
  // A plain pack before a bundle of the same uid.
  virtual Ref<IBankItem> TryGetItem(const std::string& productUid) const = 0;
};

// Has neither bundles nor a lookup by uid; a caller that needs one pack searches BankItems itself.
class IBankConsumableItemsInfo : public virtual IBaseBankItemsInfo {
public:
  virtual std::vector<Ref<IBankItem>> BankItems() const = 0;
};

// Holds what both kinds of bank share. It does not look at any packs, as it has no list of them;
// the derived banks add their own.
class BaseBankItemsInfo : public virtual IBaseBankItemsInfo {
public:
  const std::string& TitleLocalizationKey() const override { return _titleLocalizationKey; }
  const std::string& CommodityUid() const override { return _commodityUid; }
  const AssetReference& BankViewReference() const override { return _bankViewReference; }

  // The rules of the base; each pack is checked as its own object.
  std::vector<std::string> Validate() const;

private:
  std::string _commodityUid;
  std::string _titleLocalizationKey;
  AssetReference _bankViewReference;

  STORED(BaseBankItemsInfo, Object, _commodityUid, _titleLocalizationKey, _bankViewReference);
};

class BankCurrencyItemsInfo final : public BaseBankItemsInfo, public IBankCurrencyItemsInfo {
public:
  // Ref<BankItem> converts to Ref<IBankItem>, but a vector of one is not a vector of the other, so
  // the range constructor converts entry by entry. Order is kept, and an empty list gives an empty
  // result.
  std::vector<Ref<IBankItem>> BankItems() const override { return {_bankItems.begin(), _bankItems.end()}; }
  std::vector<Ref<IBankBundle>> BankBundles() const override { return {_bankBundles.begin(), _bankBundles.end()}; }
  Ref<IBankItem> TryGetItem(const std::string& productUid) const override;

private:
  std::vector<Ref<BankItem>> _bankItems;
  // Kept apart from the plain packs, so BankItems never includes a bundle; a caller that wants
  // everything on sale asks for both lists.
  std::vector<Ref<BankBundle>> _bankBundles;

  STORED(BankCurrencyItemsInfo, BaseBankItemsInfo, _bankItems, _bankBundles);
};

class BankConsumableItemsInfo final : public BaseBankItemsInfo, public IBankConsumableItemsInfo {
public:
  std::vector<Ref<IBankItem>> BankItems() const override { return {_bankItems.begin(), _bankItems.end()}; }

private:
  std::vector<Ref<BankItem>> _bankItems;

  STORED(BankConsumableItemsInfo, BaseBankItemsInfo, _bankItems);
};

// The view of the config that readers depend on: the banks come out as interfaces, in the order of
// the content, without exposing the stored classes.
class IBankItemsConfig : public virtual Object {
public:
  virtual bool ShowItemsExpanded() const = 0;
  virtual std::vector<Ref<IBankCurrencyItemsInfo>> BankCurrencyItemsInfos() const = 0;
  virtual std::vector<Ref<IBankConsumableItemsInfo>> BankConsumableItemsInfos() const = 0;
  // After any of these the novelty of the bundles is counted again.
  virtual const std::vector<Ref<ITrigger>>& UpdateTriggers() const = 0;
};

// The packs and bundles of the currency banks.
class BankItemsConfig final : public BaseConfig, public IBankItemsConfig {
public:
  bool ShowItemsExpanded() const override { return _showItemsExpended; }
  std::vector<Ref<IBankCurrencyItemsInfo>> BankCurrencyItemsInfos() const override {
    // Converts each Ref to its interface, as the packs' getters do, and likewise builds a new
    // vector per call.
    return {_bankCurrencyItemsInfos.begin(), _bankCurrencyItemsInfos.end()};
  }
  std::vector<Ref<IBankConsumableItemsInfo>> BankConsumableItemsInfos() const override {
    return {_bankConsumableItemsInfos.begin(), _bankConsumableItemsInfos.end()};
  }
  const std::vector<Ref<ITrigger>>& UpdateTriggers() const override { return _updateTriggers; }

private:
  // Spelled differently from its getter, ShowItemsExpanded. STORED below names the field too, so
  // the two spellings in this class have to change together.
  bool _showItemsExpended = false;
  std::vector<Ref<BankCurrencyItemsInfo>> _bankCurrencyItemsInfos;
  std::vector<Ref<BankConsumableItemsInfo>> _bankConsumableItemsInfos;
  std::vector<Ref<ITrigger>> _updateTriggers;

  STORED(BankItemsConfig, BaseConfig, _showItemsExpended, _bankCurrencyItemsInfos, _bankConsumableItemsInfos,
         _updateTriggers);
};

// How many more of a currency a pack holds, by player level.
class IBankBalanceConfig : public virtual Object {
public:
  // A plain record, held by value in the config. One with nothing filled in has level 0 and
  // modifier 1.
  struct CommodityModifier {
    int _level = 0;
    float _modifierValue = 1;

    int Level() const { return _level; }
    float ModifierValue() const { return _modifierValue; }

    STORED_RECORD(_level, _modifierValue);
  };

  // By rising level.
  virtual const std::vector<CommodityModifier>& CommodityModifiers() const = 0;
};

// Returns the list by reference just as it was stored. Nothing here sorts it, so the rising order
// that readers are promised has to be present in the content.
class BankBalanceConfig final : public BaseConfig, public IBankBalanceConfig {
public:
  const std::vector<CommodityModifier>& CommodityModifiers() const override { return _currencyModifiers; }

private:
  std::vector<CommodityModifier> _currencyModifiers;

  STORED(BankBalanceConfig, BaseConfig, _currencyModifiers);
};

}  // namespace Tidewell
