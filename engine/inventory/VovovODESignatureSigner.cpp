// The signer's certificate is matched to the signer information by its
// issuer and serial number or subject key identifier, as libcrypto's
// CMS_SignerInfo_cert_cmp does; the signature itself is not verified here.
#include "inventory/VovovODESignatureSigner.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <memory>

namespace ostrinel {
namespace {

struct CmsFree {
  void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
struct CertsFree {
  // Frees the stack and drops one reference to each certificate in it, which is what
  // CMS_get1_certs hands to its caller.
  void operator()(STACK_OF(X509) * certs) const { sk_X509_pop_free(certs, X509_free); }
};
using TCms = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using TCerts = std::unique_ptr<STACK_OF(X509), CertsFree>;

std::string CommonName(X509* cert) {
  X509_NAME* subject = X509_get_subject_name(cert);
  // The search starts before the first entry (-1), so of several common names the first is taken.
  const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
  if (index < 0) return std::string();
  ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index));
  unsigned char* text = nullptr;
  // Converts from whatever string type the certificate uses into a buffer that libcrypto
  // allocates. A negative length means failure; otherwise the buffer is copied and must go back
  // through OPENSSL_free.
  const int length = ASN1_STRING_to_UTF8(&text, data);
  if (length < 0 || text == nullptr) return std::string();
  std::string name(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  OPENSSL_free(text);
  return name;
}

// The certificate among certs that the first signer information names.
X509* SignerCertificate(CMS_ContentInfo* cms, STACK_OF(X509) * certs) {
  STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms);
  if (signers == nullptr || sk_CMS_SignerInfo_num(signers) < 1) return nullptr;
  CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(signers, 0);
  const int count = sk_X509_num(certs);
  for (int i = 0; i < count; ++i) {
    X509* cert = sk_X509_value(certs, i);
    // Zero means a match. The certificate returned is borrowed from certs and must not outlive it.
    if (CMS_SignerInfo_cert_cmp(signer, cert) == 0) return cert;
  }
  return nullptr;
}

std::string ReadSignerCommonName(const std::string& contents) {
  const auto* der = reinterpret_cast<const unsigned char*>(contents.data());
  // The parse advances der, a local pointer, so contents is untouched. The cast to long cannot
  // overflow, since SignerCommonName has already bounded the size.
  TCms cms(d2i_CMS_ContentInfo(nullptr, &der, static_cast<long>(contents.size())));
  if (cms == nullptr || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
    return std::string();
  }
  TCerts certs(CMS_get1_certs(cms.get()));
  if (certs == nullptr) return std::string();
  // The certificate is borrowed, but CommonName returns a copy of the text, so certs and cms may
  // be freed on return.
  X509* cert = SignerCertificate(cms.get(), certs.get());
  return cert != nullptr ? CommonName(cert) : std::string();
}

}  // namespace

std::string SignerCommonName(const std::string& contents) {
  if (contents.empty() || contents.size() > kMaxSignatureContentsBytes) return std::string();
  std::string name = ReadSignerCommonName(contents);
  // Runs after the parsed structures are freed, and empties the calling thread's whole queue,
  // including entries from before this call.
  ERR_clear_error();
  return name;
}

}  // namespace ostrinel
