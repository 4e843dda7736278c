#pragma once

#include "tools/pack_builder/content_files.h"

namespace Tidewell {

// The files of the pack that the content makes; see docs/content.md. A mistake in content is a ContentError.
ContentFiles MakePack(ContentFiles content);

// Makes the folder hold exactly these files, touching only those that differ. A folder that holds something else than
// a pack is refused.
void WritePack(const ContentFiles& pack, const std::string& folder);

}  // namespace Tidewell
