#pragma once

#include <map>
#include <string>

// Registers a function that turns sources into assets before they are packed: `REGISTER_PACK_STEP(MergeTexts);`
#define REGISTER_PACK_STEP(Step) [[maybe_unused]] static const bool Is##Step##Registered = PackSteps::Add(#Step, &Step)

namespace Tidewell {

// The bytes of every file, by its path below the content folder.
using ContentFiles = std::map<std::string, std::string>;

// Leaves out hidden files and notes (.md).
ContentFiles ReadContentFolder(const std::string& folder);

// The steps add, change and remove files. They run in the order of their names, and throw on a mistake in content.
struct PackSteps {
  using Step = void (*)(ContentFiles&);

  static bool Add(const std::string& name, Step step);
  static void RunAll(ContentFiles& files);
};

}  // namespace Tidewell
