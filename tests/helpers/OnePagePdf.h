#pragma once

// The smallest page tree a PDF that loads has: the catalog as object 1, its
// /Pages node as object 2 and one page as object 3. Tests add their own
// objects from 4 on.

#include <map>
#include <string>

#include "helpers/TinyPdf.h"

namespace ostrinel::test {

// The page entries most tests give: a US Letter media box.
inline const std::string kLetterPage = "/MediaBox [ 0 0 612 792 ]";

// "<< fixed extra >>", with no extra space when extra is empty.
inline std::string DictionaryOf(const std::string& fixed, const std::string& extra) {
  return "<< " + fixed + (extra.empty() ? "" : " " + extra) + " >>";
}

// The three objects (number -> body, as PdfOfObjects takes them), with
// catalogExtra added to the catalog's entries and pageExtra to the page's,
// beside the objects of more. An object of more numbered 1 to 3 takes the
// place of the one made here, for a test of a broken tree.
inline std::map<int, std::string> OnePage(const std::string& catalogExtra = "",
                                          const std::string& pageExtra = kLetterPage,
                                          std::map<int, std::string> more = {}) {
  more.insert({{1, DictionaryOf("/Type /Catalog /Pages 2 0 R", catalogExtra)},
               {2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>"},
               {3, DictionaryOf("/Type /Page /Parent 2 0 R", pageExtra)}});
  return more;
}

// Appends the three objects of OnePage to pdf, in number order.
inline void AddOnePage(TinyPdf& pdf, const std::string& catalogExtra = "",
                       const std::string& pageExtra = kLetterPage) {
  for (const auto& [number, body] : OnePage(catalogExtra, pageExtra)) pdf.Object(number, body);
}

}  // namespace ostrinel::test
