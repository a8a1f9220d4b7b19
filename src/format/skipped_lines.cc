#include "format/skipped_lines.h"

#include "format/thousands.h"

namespace tagwright::format {

// 1204 gives "1,204 other lines skipped". Only exactly 1 takes the singular.
std::string other_lines_skipped(std::uint64_t lines) {
  return with_thousands(lines) + (lines == 1 ? " other line skipped" : " other lines skipped");
}

}  // namespace tagwright::format
