#include "base/deployment/deployment.h"

#include <cstdlib>

#include "base/bytes/files.h"

namespace Tidewell {
namespace {

Deployment ReadDeployment(const char* path) {
  Deployment deployment;
  if (!path) return deployment;
  StoredLinks none;
  StoredReader reader(path, none);
  const auto json = Json::TryParse(ReadFile(path).value_or(""), Json::Syntax::WithComments);
  if (!json || !json->IsObject()) reader.Fail("the deployment settings cannot be read");
  Detail::Codec<Deployment>::Read(*json, deployment, reader);
  if (deployment.SignatureWindowSeconds < 3600) reader.Fail("the signature window is shorter than an hour");
  return deployment;
}

}  // namespace

const Deployment& Deployment::Current() {
  static const Deployment deployment = ReadDeployment(std::getenv("TIDEWELL_DEPLOYMENT"));
  return deployment;
}

}  // namespace Tidewell
