// The guarded reader, the checksum and the writer alone, fast: arbitrary bytes either are
// refused or give an object whose written text reads back as the same text, and a
// stamped text always verifies.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/save/SaveIntegrity.h"
#include "core/save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  idle::read_save_text(text);  // the loader's own path, checksum included
  const idle::ParsedSave parsed = idle::parse_save_text(text);
  if (!parsed.ok) return 0;
  const std::string out = idle::dump_sorted(parsed.value);
  const idle::ParsedSave back = idle::parse_save_text(out);
  if (!back.ok || idle::dump_sorted(back.value) != out) __builtin_trap();
  const idle::CheckedSave stamped = idle::read_save_text(idle::stamp_save_text(parsed.value));
  if (!stamped.ok || stamped.check != idle::SaveCheck::verified) __builtin_trap();
  return 0;
}
