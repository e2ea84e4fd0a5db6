/*
 * Converts a password from UTF-8 to UTF-16, runs it through ICU's SASLprep profile and converts
 * the outcome back to UTF-8. Both conversions call ICU twice, first to measure and then to fill a
 * buffer of that size. A failure at any stage ends the work with false.
 */
#include "support/VovovODESASLprep.h"

#include <unicode/usprep.h>
#include <unicode/ustring.h>

#include <climits>
#include <memory>
#include <vector>

namespace ostrinel {
namespace {

// NFKC can make a text longer; no code point grows past this many units.
constexpr int32_t kMaxGrowth = 18;

struct TProfileClose {
  void operator()(UStringPrepProfile* profile) const { usprep_close(profile); }
};

// UTF-8 to UTF-16; false for malformed input.
bool ToUtf16(std::string_view utf8, std::vector<UChar>* out) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  // The measuring call has no room to write, so an overflow error is its normal result and length
  // is still set; other failures, such as malformed UTF-8, end here.
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  out->assign(static_cast<size_t>(length) + 1, 0);
  // ICU functions return at once when status already holds an error, so the overflow left by
  // measuring must be cleared.
  status = U_ZERO_ERROR;
  u_strFromUTF8(out->data(), length + 1, &length, utf8.data(), static_cast<int32_t>(utf8.size()),
                &status);
  out->resize(static_cast<size_t>(length));
  return U_SUCCESS(status);
}

bool ToUtf8(const std::vector<UChar>& utf16, std::string* out) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  const auto units = static_cast<int32_t>(utf16.size());
  u_strToUTF8(nullptr, 0, &length, utf16.data(), units, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  out->assign(static_cast<size_t>(length) + 1, '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(out->data(), length + 1, &length, utf16.data(), units, &status);
  out->resize(static_cast<size_t>(length));
  return U_SUCCESS(status);
}

}  // namespace

bool SASLprep(std::string_view utf8, std::string* prepared) {
  prepared->clear();
  // Passwords are short; a text this long is no password to prepare.
  if (utf8.size() > INT_MAX / kMaxGrowth / 2) return false;
  std::vector<UChar> source;
  if (!ToUtf16(utf8, &source)) return false;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UStringPrepProfile, TProfileClose> profile(
      usprep_openByType(USPREP_RFC4013_SASLPREP, &status));
  if (U_FAILURE(status) || !profile) return false;
  // UTF-16 never needs more units than UTF-8 has bytes, so the size check above keeps this within
  // int32_t: at most 59652323 * 18 + 1 = 1073741815 units. The extra unit keeps the buffer
  // non-empty for an empty password.
  std::vector<UChar> result(source.size() * kMaxGrowth + 1);
  const int32_t length =
      usprep_prepare(profile.get(), source.data(), static_cast<int32_t>(source.size()),
                     result.data(), static_cast<int32_t>(result.size()), USPREP_DEFAULT, nullptr,
                     &status);
  if (U_FAILURE(status)) return false;
  result.resize(static_cast<size_t>(length));
  return ToUtf8(result, prepared);
}

}  // namespace ostrinel
