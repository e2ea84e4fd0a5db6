#pragma once

// A PDF signed for a test: a self-signed certificate made with openssl, put in an
// NSS database with certutil and pk12util, and a signature added by poppler's pdfsig.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel::testing {

// The tools SignedPdf runs; a test without one of them skips.
inline const char* MissingSigningTool() {
  for (const char* tool : {"pdfsig", "certutil", "pk12util", "openssl"}) {
    if (!HaveTool(tool)) return tool;
  }
  return nullptr;
}

inline bool SigningStepSucceeds(const std::vector<std::string>& argv) {
  const ToolResult result = RunTool(argv);
  EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.err;
  return result.exit_code == 0;
}

// pdf signed by signer (the certificate's common name) in a new field, with reason
// when it is not empty; the keys and the database go below dir (the database is
// "sql:DIR/nss"). Empty when a step fails.
inline std::string SignedPdf(const TempDir& dir, const std::string& pdf, const std::string& signer,
                             const std::string& field, const std::string& reason = "") {
  const std::string key = (dir / "key.pem").string();
  const std::string cert = (dir / "cert.pem").string();
  const std::string p12 = (dir / "signer.p12").string();
  const std::string nss = "sql:" + (dir / "nss").string();
  const std::string source = dir.Write("unsigned.pdf", pdf).string();
  const std::string out = (dir / "signed.pdf").string();
  std::filesystem::create_directory(dir / "nss");
  std::vector<std::string> sign = {"pdfsig", "-nssdir", nss, "-add-signature", "-nick", "signer"};
  if (!reason.empty()) sign.insert(sign.end(), {"-reason", reason});
  sign.insert(sign.end(), {"-new-signature-field-name", field, source, out});
  const bool ok =
      SigningStepSucceeds({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                           key, "-out", cert, "-days", "3650", "-subj", "/CN=" + signer}) &&
      SigningStepSucceeds({"openssl", "pkcs12", "-export", "-in", cert, "-inkey", key, "-out",
                           p12, "-passout", "pass:", "-name", "signer"}) &&
      SigningStepSucceeds({"certutil", "-N", "-d", nss, "--empty-password"}) &&
      SigningStepSucceeds({"pk12util", "-i", p12, "-d", nss, "-W", ""}) &&
      SigningStepSucceeds(sign);
  return ok ? ReadFile(out) : std::string();
}

}  // namespace ostrinel::testing
