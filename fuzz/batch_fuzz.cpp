// SPDX-License-Identifier: MIT
// Arbitrary bytes as a file for the batch converter, as the program and the
// page feed it. Beyond crashes, it checks that the pieces a file arrives in
// change nothing, and that every row that comes out was counted: the bytes
// fed whole and fed in pieces cut where the first byte says must give the
// same output, the same stop and the same totals.
#include <batch/batch.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool ok) {
  if (!ok) {
    std::abort();
  }
}

struct result {
  std::string out;
  std::string error;
  long rows, refused;
};

result convert(std::string_view file, std::size_t piece, char delimiter) {
  batch::options options;
  options.delimiter = delimiter;
  batch::converter c(options);
  c.start_file();
  result r{"", "", 0, 0};
  for (std::size_t at = 0; at < file.size() && r.error.empty(); at += piece) {
    r.error = c.feed(file.substr(at, piece), r.out);
  }
  if (r.error.empty()) {
    r.error = c.finish(r.out);
  }
  r.rows = c.totals().rows;
  r.refused = c.totals().refused;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte chooses the pieces' size and the delimiter; the rest is the file.
  const std::size_t piece = 1 + data[0] % 7;
  const char delimiter = data[0] & 0x80 ? ';' : ',';
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const result whole = convert(file, file.size() + 1, delimiter);
  const result pieces = convert(file, piece, delimiter);
  require(whole.out == pieces.out && whole.error == pieces.error);
  require(whole.rows == pieces.rows && whole.refused == pieces.refused);
  require(whole.refused <= whole.rows);
  return 0;
}
