// An MD5 digest fed piece by piece, for data that is never whole in memory
// (a file as it is written).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ostrinel {

class TVovovODEMD5Running {
 public:
  TVovovODEMD5Running();
  ~TVovovODEMD5Running();
  TVovovODEMD5Running(const TVovovODEMD5Running&) = delete;
  TVovovODEMD5Running& operator=(const TVovovODEMD5Running&) = delete;

  // Adds bytes to the digest; does nothing once the digest service failed.
  void Add(std::string_view bytes);
  // The 16 digest bytes of everything added, in RFC 1321 order; empty when
  // the digest service could not be used. Ends the digest: later calls
  // answer empty.
  std::string Finish();

 private:
  struct TContext;
  std::unique_ptr<TContext> context_;
  bool ok_ = false;
};

}  // namespace ostrinel
