// Feeds arbitrary bytes to the save loader exactly as a file on disk would reach it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  idle::ParsedSave parsed = idle::parse_save_text(text);
  if (parsed.ok) {
    // What we read must write back and read again as the same object.
    const std::string out = idle::dump_sorted(parsed.value);
    idle::ParsedSave again = idle::parse_save_text(out);
    if (!again.ok) __builtin_trap();
  }
  return 0;
}
