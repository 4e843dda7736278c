#pragma once

#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

class IConsumableConfig;
class IItemConfig;
class ItemConsumableConfig;

// One entry of what a config gives or asks for.
class BaseAttachment : public virtual Object {
public:
  // The chance that it takes part when its container rolls.
  float Probability() const { return _probability; }

protected:
  void SetProbability(float probability) { _probability = probability; }

private:
  float _probability = 1;

  STORED(BaseAttachment, Object, _probability);
};

// Holds attachments. One that is itself an attachment is a pack, and stands for its contents.
class IAttachmentContainer : public virtual Object {
public:
  virtual std::vector<Ref<BaseAttachment>> GetAttachments() = 0;

  template <class T>
  std::vector<Ref<T>> GetAttachmentsOf() {
    std::vector<Ref<T>> found;
    for (const auto& attachment : GetAttachments())
      if (Ref<T> match = As<T>(attachment)) found.push_back(std::move(match));
    return found;
  }
};

// An attachment with a state of its own, which a cloned container must not share.
class ICloneableAttachment : public virtual Object {
public:
  virtual Ref<BaseAttachment> Clone() const = 0;
};

class IItemAttachment : public virtual Object {
public:
  virtual Ref<IItemConfig> ItemConfig() const = 0;
  virtual int Count() const = 0;
};

class IConsumableAttachment : public virtual Object {
public:
  virtual Ref<IConsumableConfig> GetConsumableConfig() const = 0;
  virtual int Count() const = 0;
};

class IItemConsumableAttachment : public virtual IConsumableAttachment {
public:
  virtual Ref<ItemConsumableConfig> GetItemConsumableConfig() const = 0;
};

class IItemRandomAttachment : public virtual IItemConsumableAttachment {
public:
  virtual void LockUpdate(bool isLocked) = 0;
  virtual void Update() = 0;  // Asks for a new random choice.
};

// A line of a reward list: only something to show.
class ItemAttachment final : public IItemAttachment {
public:
  ItemAttachment(Ref<IItemConfig> itemConfig, int count) : _itemConfig(std::move(itemConfig)), _count(count) {}

  Ref<IItemConfig> ItemConfig() const override { return _itemConfig; }
  int Count() const override { return _count; }

private:
  Ref<IItemConfig> _itemConfig;
  int _count;
};

}  // namespace Tidewell
