#pragma once

#include <string>

namespace Tidewell {

// Writes a new self-signed certificate for 127.0.0.1 and localhost, and its key, which only the owner can read.
void WriteLoopbackCertificate(const std::string& certificateFile, const std::string& keyFile);

}  // namespace Tidewell
