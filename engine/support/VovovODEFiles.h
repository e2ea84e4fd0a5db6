#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VovovODEWideFileStream.h"

namespace ostrinel {

// True when name is a regular file (a symbolic link to one counts) that stat finds.
bool WideFileExists(const std::u16string& name);

// True when the file was deleted. Directories are not deleted.
bool WideDeleteFile(const std::u16string& name);

// A new stream over the file; raises EVovovODEFileCreateError as the
// TVovovODEWideFileStream constructor does.
std::unique_ptr<TVovovODEWideFileStream> OpenWideFileStream(const std::u16string& name,
                                                            std::uint16_t mode);

}  // namespace ostrinel
