// The `ostrinel` command line. For now it answers --version and --help; the
// show and remove commands sit on the application core once it exists.
#include <cstdio>
#include <cstring>

#include "OstrinelVersion.h"

namespace {

void PrintUsage(std::FILE* out) {
  std::fputs("usage: ostrinel --version | --help\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", OSTRINEL_PRODUCT_NAME, OSTRINEL_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  PrintUsage(stderr);
  return 2;
}
