// The signer's common name read from CMS signed data made here with libcrypto: the
// padded /Contents a signing tool reserves, and data that names no signer or is cut,
// foreign or too large.
#include "inventory/VovovODESignatureSigner.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <iterator>
#include <memory>
#include <string>

namespace ostrinel {
namespace {

// "Zoë Signer" in UTF-8: the name must come out as UTF-8 text.
const char kCommonName[] = "Zo\xC3\xAB Signer";

struct Freer {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* cert) const { X509_free(cert); }
  void operator()(BIO* bio) const { BIO_free(bio); }
  void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
template <typename T>
using Owned = std::unique_ptr<T, Freer>;

// A self-signed certificate for key whose subject is the one entry field = text.
Owned<X509> Certificate(EVP_PKEY* key, const char* field, const std::string& text) {
  Owned<X509> cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(text.data()),
                             static_cast<int>(text.size()), -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509_set_pubkey(cert.get(), key);
  X509_sign(cert.get(), key, EVP_sha256());
  return cert;
}

// Detached signed data over a few bytes, as DER; with certificates, the signer's
// certificate travels with it.
std::string SignedData(const char* field, const std::string& text, bool certificates) {
  Owned<EVP_PKEY> key(EVP_EC_gen("P-256"));
  Owned<X509> cert = Certificate(key.get(), field, text);
  Owned<BIO> content(BIO_new_mem_buf("contract", 8));
  const unsigned flags = CMS_DETACHED | CMS_BINARY | (certificates ? 0 : CMS_NOCERTS);
  Owned<CMS_ContentInfo> cms(CMS_sign(cert.get(), key.get(), nullptr, content.get(), flags));
  if (cms == nullptr) return std::string();
  unsigned char* der = nullptr;
  const int length = i2d_CMS_ContentInfo(cms.get(), &der);
  if (length <= 0) return std::string();
  std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return bytes;
}

TEST(SignatureSignerTest, ReadsTheSignersCommonName) {
  const std::string data = SignedData("CN", kCommonName, true);
  ASSERT_FALSE(data.empty());
  const std::string noCerts = SignedData("CN", kCommonName, false);
  const std::string noCommonName = SignedData("O", "ACME", true);
  ASSERT_FALSE(noCerts.empty());
  struct Case {
    std::string contents;
    std::string expected;
  };
  const Case cases[] = {
      {data, kCommonName},                                         // the data alone
      {data + std::string(4096, '\0'), kCommonName},               // padded to its reserved size
      {data.substr(0, data.size() / 2), ""},                       // cut short
      {std::string(), ""},                                         // nothing
      {"not signed data", ""},                                     // foreign bytes
      {noCerts, ""},                                               // no certificate travels with it
      {noCommonName, ""},                                          // a subject without CN
      {data + std::string(kMaxSignatureContentsBytes, '\0'), ""},  // past the limit
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(SignerCommonName(cases[i].contents), cases[i].expected) << "case " << i;
    EXPECT_EQ(ERR_peek_error(), 0u) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
