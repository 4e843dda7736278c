#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/async/task.h"
#include "base/math/color.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"
#include "game/core/text/string_flags.h"

namespace Tidewell {

// The categories a cheat is listed in: bit i stands for the i-th category of the category config.
class CheatCategory final : public StringFlags {
public:
  using StringFlags::StringFlags;
};

// One debug action, behind a button of the debug popup.
class ICheat : public virtual Object {
public:
  virtual std::string Name() const = 0;
  virtual std::string EditorName() const = 0;
  virtual CheatCategory Category() const = 0;
  virtual Color ButtonColor() const = 0;
  // Called when the tester presses the button; asynchronous work is started and not awaited.
  virtual void Use() = 0;
  // False lists the cheat with a button that cannot be pressed.
  virtual bool IsActive() const = 0;
};

class BaseCheat : public virtual ICheat {
public:
  std::string Name() const override { return _name; }
  std::string EditorName() const override { return _name; }
  CheatCategory Category() const override { return _category; }
  Color ButtonColor() const override { return _color; }
  bool IsActive() const override { return true; }
  void SetCheatName(std::string name) { _name = std::move(name); }

protected:
  std::string _name;
  CheatCategory _category;
  bool _closePopup = false;
  Color _color = Color::White();

  STORED(BaseCheat, Object, _name, _category, _closePopup, _color);
};

using Cheats = std::vector<Ref<ICheat>>;

// A number typed into a cheat's field: a plain decimal integer that fits 32 bits, or nothing.
std::optional<int32_t> ParseCheatInteger(std::string_view text);

// A command that a cheat keeps with its settings, and runs without waiting.
class ICheatCommand : public virtual Object {
public:
  virtual Task<> Execute() = 0;
};

class ExecuteCommandCheat final : public BaseCheat {
public:
  void Use() override {
    if (_command) _command->Execute().Forget();
  }

private:
  Ref<ICheatCommand> _command;

  STORED(ExecuteCommandCheat, BaseCheat, _command);
};

class ICheatConfig : public virtual Object {
public:
  virtual Cheats GetCheats() const = 0;
};

// Holds one cheat, so that several cheat configs can list it.
class SingleCheatConfig final : public BaseConfig {
public:
  const Ref<ICheat>& Cheat() const { return _cheat; }
  std::vector<std::string> Validate() const;

private:
  Ref<ICheat> _cheat;

  STORED(SingleCheatConfig, BaseConfig, _cheat);
};

class CheatConfig final : public BaseConfig, public ICheatConfig {
public:
  // Its own cheats, then the one of each shared config.
  Cheats GetCheats() const override;
  // Each cheat is listed under a label and in a category; a null entry is the service's to report.
  std::vector<std::string> Validate() const;

private:
  Cheats _cheats;
  std::vector<Ref<SingleCheatConfig>> _otherCheats;

  STORED(CheatConfig, BaseConfig, _cheats, _otherCheats);
};

// A category of the popup: its name, where it stands and the colour of its button.
struct CheatCategoryKey {
  std::string Name;
  int Order = 0;
  Color ButtonColor;

  bool operator==(const CheatCategoryKey&) const = default;
};

class ICheatCategoryConfig : public virtual Object {
public:
  virtual const AssetReference& CheatButtonReference() const = 0;
  virtual std::vector<CheatCategoryKey> GetCategories(CheatCategory category) const = 0;
};

class CheatCategoryConfig final : public BaseConfig, public ICheatCategoryConfig {
public:
  // At most 32 categories: bit i of a cheat's mask names the i-th.
  static constexpr size_t MaxCategories = 32;

  const AssetReference& CheatButtonReference() const override { return _cheatButtonConfig; }
  std::vector<CheatCategoryKey> GetCategories(CheatCategory category) const override;
  std::vector<std::string> Validate() const;

private:
  struct Category {
    std::string _name;
    int _order = 0;
    Color _color = Color::White();

    STORED_RECORD(_name, _order, _color);
  };

  AssetReference _cheatButtonConfig;
  std::vector<Category> _categories;

  STORED(CheatCategoryConfig, BaseConfig, _cheatButtonConfig, _categories);
};

class ICheatCategory : public virtual Object {
public:
  virtual int Order() const = 0;
  virtual std::string Name() const = 0;
  virtual const Cheats& GetCheats() const = 0;
  virtual Color ButtonColor() const = 0;
};

class SimpleCheatCategory final : public ICheatCategory {
public:
  SimpleCheatCategory(CheatCategoryKey key, Cheats cheats) : _key(std::move(key)), _cheats(std::move(cheats)) {}

  int Order() const override { return _key.Order; }
  std::string Name() const override { return _key.Name; }
  const Cheats& GetCheats() const override { return _cheats; }
  Color ButtonColor() const override { return _key.ButtonColor; }

private:
  CheatCategoryKey _key;
  Cheats _cheats;
};

using CheatCategories = std::vector<Ref<ICheatCategory>>;

// Sorts cheats into their categories: in the order the categories are first met, then stably by their order. A null
// cheat is logged and left out.
CheatCategories BuildCheatCategories(const Cheats& cheats, const ICheatCategoryConfig& config);

}  // namespace Tidewell
