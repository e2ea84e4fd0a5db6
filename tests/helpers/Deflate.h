#pragma once

#include <zlib.h>

#include <string>
#include <string_view>

namespace ostrinel::test {

// zlib-wrapped deflate data of plain, as a FlateDecode stream holds it.
inline std::string Deflate(std::string_view plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()));
  out.resize(size);
  return out;
}

}  // namespace ostrinel::test
