// Who signed: the signing certificate named in the CMS (PKCS #7) signed data
// that a signature dictionary's /Contents holds.
#pragma once

#include <cstddef>
#include <string>

namespace ostrinel {

// /Contents past this size is not parsed: a signature with its certificate
// chain and revocation data fits in a few hundred KiB, and the parse of a
// larger, hostile blob would only cost memory.
inline constexpr std::size_t kMaxSignatureContentsBytes = 4u << 20;

// The common name (UTF-8) of the certificate of the first signer of the DER
// or BER encoded CMS signed data in contents, found among the certificates
// the data carries. Bytes after the encoded data (the zeros that pad
// /Contents to its reserved size) are ignored. Empty when contents is larger
// than kMaxSignatureContentsBytes, is no signed data, carries no certificate
// of its signer, or that certificate's subject has no common name. Leaves no
// error on libcrypto's error queue.
std::string SignerCommonName(const std::string& contents);

}  // namespace ostrinel
