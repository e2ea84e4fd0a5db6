// A standard Type1 font resource added to a document. For now only what the
// document record needs to own its fonts.
#pragma once

class TPDFFont {
 public:
  TPDFFont() = default;
  virtual ~TPDFFont() = default;
  TPDFFont(const TPDFFont&) = delete;
  TPDFFont& operator=(const TPDFFont&) = delete;
};
