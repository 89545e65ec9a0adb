/*
 * Repeats single Io transfers until they settle: a read may still come back short, while a write
 * ends whole or failed.
 */
#include "platform/io.h"

#include <algorithm>

namespace story2ini {

IoResult read_retrying(Io& io, FileHandle file, char* data, std::size_t size) {
  IoResult r;
  do r = io.read(file, data, size);
  while (r.status == IoStatus::interrupted);
  return r;
}

bool write_all(Io& io, FileHandle file, const char* data, std::size_t size) {
  while (size > 0) {
    const IoResult r = io.write(file, data, size);
    if (r.status == IoStatus::interrupted) continue;
    if (r.status == IoStatus::failed || r.count == 0) return false;
    // Capped, because a count above size would wrap the unsigned size and run data past its end.
    const std::size_t taken = std::min(r.count, size);
    data += taken;
    size -= taken;
  }
  return true;
}

}  // namespace story2ini
