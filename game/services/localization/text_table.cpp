#include "game/services/localization/text_table.h"

#include <algorithm>
#include <bitset>
#include <set>

#include "base/text/text.h"

namespace Tidewell {

namespace {

// `{name:lower}` puts a name into a sentence as English writes a common noun there: "collected milk", where the name
// alone reads "Milk". German leaves the form out, as its nouns keep their capital.
constexpr std::string_view LowerForm = ":lower";

// The first letter of what was written from `from` on, lowered; an abbreviation, whose second letter is a capital
// too, stays as it is.
void LowerFirstLetter(std::string& text, size_t from) {
  const std::string_view written = std::string_view(text).substr(from);
  const std::string first = Substring(written, 0, 1);
  const std::string second = Substring(written, 1, 1);
  if (first.empty() || ToLower(second) != second) return;
  text.replace(from, first.size(), ToLower(first));
}

}  // namespace

// One lookup. Tag values can come from players and servers and can name themselves, even many times over, so both the
// depth and the number of nested names are bounded; what lies beyond stays as it is.
class TextTable::Expansion {
public:
  Expansion(const TextTable& table, const LocalizationTags& callSiteTags, const LocalizationTags& globalTags)
      : _table(table), _callSiteTags(callSiteTags), _globalTags(globalTags) {}

  std::string Of(const std::string& text) {
    Append(text, 0);
    return std::move(_result);
  }

private:
  static constexpr int MaxDepth = 8;

  void Append(std::string_view text, int depth) {
    while (depth == 0 || (depth < MaxDepth && _nestedNamesLeft > 0)) {
      const size_t open = text.find('{');
      const size_t close = text.find('}', open);
      _result += text.substr(0, open);
      if (close == std::string_view::npos) return;

      if (depth > 0) --_nestedNamesLeft;
      std::string_view name = text.substr(open + 1, close - open - 1);
      const bool isLowered = name.ends_with(LowerForm);
      if (isLowered) name.remove_suffix(LowerForm.size());
      const size_t start = _result.size();
      const auto [value, isPlain] = ValueOf(std::string(name));
      if (isPlain)
        _result += value;
      else
        Append(value, depth + 1);
      if (isLowered) LowerFirstLetter(_result, start);
      text.remove_prefix(close + 1);
    }
    _result += text;
  }

  // The text that stands for a name, and whether it is to be taken as it stands.
  std::pair<std::string, bool> ValueOf(const std::string& name) const {
    if (const std::string* text = _table.FindText(name)) return {*text, false};

    const LocalizationTag* tag = _callSiteTags.Find(name);
    if (!tag) tag = _globalTags.Find(name);
    if (!tag) return {"[" + name + "]", false};

    std::string value = tag->Value();
    if (tag->IsPlain()) return {std::move(value), true};
    const std::string* text = _table.FindText(value);
    return {text ? *text : std::move(value), false};
  }

  const TextTable& _table;
  const LocalizationTags& _callSiteTags;
  const LocalizationTags& _globalTags;
  std::string _result;
  int _nestedNamesLeft = 64;
};

void TextTable::Add(const std::string& key, const std::string& text) {
  Entry& entry = TableFor(text)[key];
  if (entry.Count++ == 0) entry.Text = text;
}

void TextTable::Remove(const std::string& key, const std::string& text) {
  Entries& table = TableFor(text);
  if (const auto entry = table.find(key); entry != table.end() && --entry->second.Count == 0) table.erase(entry);
}

std::string TextTable::Get(const std::string& key, const LocalizationTags& callSiteTags,
                           const LocalizationTags& globalTags) const {
  if (IsBlank(key)) return {};
  if (const auto tagged = _keysWithTags.find(key); tagged != _keysWithTags.end())
    return Expansion(*this, callSiteTags, globalTags).Of(tagged->second.Text);

  const auto plain = _localization.find(key);
  return plain == _localization.end() ? key : plain->second.Text;
}

std::u32string TextTable::UniqueSymbols() const {
  std::set<char32_t> symbols;
  // Most texts are plain ASCII, which needs no decoding.
  std::bitset<0x80> ascii;
  for (const auto& [key, entry] : _localization) {
    if (std::ranges::all_of(entry.Text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
      for (const char byte : entry.Text) ascii.set(static_cast<unsigned char>(byte));
    else
      for (const char32_t symbol : DecodeUtf8(entry.Text)) symbols.insert(symbol);
  }
  for (char32_t symbol = 0; symbol < ascii.size(); ++symbol)
    if (ascii.test(symbol)) symbols.insert(symbol);
  return {symbols.begin(), symbols.end()};
}

const std::string* TextTable::FindText(const std::string& key) const {
  for (const Entries* table : {&_localization, &_keysWithTags})
    if (const auto entry = table->find(key); entry != table->end()) return &entry->second.Text;
  return nullptr;
}

}  // namespace Tidewell
