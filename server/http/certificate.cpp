/*
 * Makes a P-256 key and a certificate signed with that same key, then writes each to its own PEM
 * file. The key comes first because SelfSigned takes from it both the public key and the
 * signature. A failed step passed to RequireOpenSsl ends the call with an Error.
 */
#include "server/http/certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <memory>

#include "base/async/scope_guard.h"
#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

void RequireOpenSsl(bool succeeded) {
  if (!succeeded) throw Error("The server's certificate cannot be made.");
}

Owned<X509> SelfSigned(EVP_PKEY* key) {
  Owned<X509> certificate(X509_new(), &X509_free);
  X509* const x509 = certificate.get();
  X509_set_version(x509, X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
  // Starts a day back, so that a client whose clock runs slightly behind accepts it too.
  X509_time_adj_ex(X509_getm_notBefore(x509), -1, 0, nullptr);
  X509_time_adj_ex(X509_getm_notAfter(x509), 3650, 0, nullptr);
  X509_set_pubkey(x509, key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Tidewell local server"), -1, -1, 0);
  X509_set_issuer_name(x509, X509_get_subject_name(x509));

  const Owned<X509_EXTENSION> names(
      X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"), &X509_EXTENSION_free);
  // Signing comes last, as the signature covers the names and every field set above.
  RequireOpenSsl(names && X509_add_ext(x509, names.get(), -1) && X509_sign(x509, key, EVP_sha256()));
  return certificate;
}

template <class Write>
std::string PemText(Write write) {
  const Owned<BIO> buffer(BIO_new(BIO_s_mem()), &BIO_free_all);
  RequireOpenSsl(write(buffer.get()));
  char* text = nullptr;
  const long length = BIO_get_mem_data(buffer.get(), &text);
  // Copies the text, since its memory belongs to the buffer and is freed with it.
  return {text, static_cast<size_t>(length)};
}

}  // namespace

void WriteLoopbackCertificate(const std::string& certificateFile, const std::string& keyFile) {
  const Owned<EVP_PKEY> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  RequireOpenSsl(key != nullptr);
  {
    // The capture sets the mask before the key file is written and holds the old one to put back:
    // mode 0666 would become 0600.
    const ScopeGuard restore([mask = umask(S_IRWXG | S_IRWXO)] { umask(mask); });
    WriteFileAtomically(keyFile, PemText([&](BIO* out) {
                          return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                        }));
  }
  WriteFileAtomically(certificateFile,
                      PemText([&](BIO* out) { return PEM_write_bio_X509(out, SelfSigned(key.get()).get()); }));
}

}  // namespace Tidewell
