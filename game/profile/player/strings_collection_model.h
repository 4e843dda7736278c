/*
 * Declares a list of texts that is stored as a plain array at the model's own path, with no copy
 * held in the class.
 */
#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// A stored list of texts without repeats.
class IStringsCollectionModel : public virtual IModel {
public:
  virtual std::vector<std::string> Strings() const = 0;
  // New texts go to the end; one that is already listed changes nothing.
  virtual void Add(const std::string& key) = 0;
};

class StringsCollectionModel final : public BaseModel, public IStringsCollectionModel {
public:
  using BaseModel::BaseModel;

  std::vector<std::string> Strings() const override;
  void Add(const std::string& key) override;

protected:
  // Matches what Strings reads and Add writes at this path.
  Json::Kind StoredKind() const override { return Json::Kind::Array; }
};

}  // namespace Tidewell
