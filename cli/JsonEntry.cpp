#include "JsonEntry.h"

#include "JsonString.h"

namespace ostrinel {

void PrintJsonEntry(std::ostream& out, const std::string& name, const OpenResult& result,
                    const Summary& summary, const CliView& view) {
  const bool opened = result.outcome == OpenResult::kOpened;
  out << "  {\n    \"file\": " << JsonString(name)
      << ",\n    \"opened\": " << (opened ? "true" : "false") << ",\n    \"message\": ";
  if (opened) {
    out << "null,\n    \"summary\": {";
    for (std::size_t i = 0; i < summary.rows.size(); ++i) {
      out << (i == 0 ? "\n" : ",\n") << "      " << JsonString(summary.rows[i].ItemName) << ": "
          << JsonString(summary.rows[i].ItemValue);
    }
    out << "\n    },\n    \"packet\": " << JsonString(view.Packet()) << "\n  }";
  } else {
    const std::string message = result.outcome == OpenResult::kNotLoaded
                                    ? std::string(kCantGetMetadataMessage)
                                    : result.error;
    out << JsonString(message) << ",\n    \"summary\": null,\n    \"packet\": null\n  }";
  }
}

}  // namespace ostrinel
