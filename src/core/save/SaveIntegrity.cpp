#include "core/save/SaveIntegrity.h"

#include <fmt/format.h>

#include "platform/Checksum.h"

namespace idle {

std::string save_checksum(std::string_view canonical) {
  return fmt::format("{:08x}", crc32(canonical));
}

std::string stamp_save_text(const ordered_json& state) {
  std::size_t at = 1;
  std::string text = dump_sorted_without(state, CHECKSUM_KEY, &at);
  if (text.size() < 2 || !state.is_object()) return text;
  const std::string sum = save_checksum(text);
  // The key's entry goes where the sorted writer would have put it.
  std::string entry = fmt::format("\"{}\":\"{}\"", CHECKSUM_KEY, sum);
  if (at == 1) {
    if (text.size() > 2) entry.push_back(',');
  } else {
    entry.insert(entry.begin(), ',');
  }
  try {
    text.insert(at, entry);
  } catch (const std::exception&) {
    text.clear();
  }
  return text;
}

SaveCheck verify_save(const ordered_json& object) {
  if (!object.is_object()) return SaveCheck::damaged;
  const auto it = object.find(CHECKSUM_KEY);
  if (it == object.end()) return SaveCheck::unstamped;
  if (!it->is_string()) return SaveCheck::damaged;
  const std::string canonical = dump_sorted_without(object, CHECKSUM_KEY);
  if (canonical.empty()) return SaveCheck::damaged;
  return it->get_ref<const std::string&>() == save_checksum(canonical) ? SaveCheck::verified
                                                                       : SaveCheck::damaged;
}

CheckedSave read_save_text(std::string_view text) {
  CheckedSave r;
  ParsedSave parsed = parse_save_text(text);
  if (!parsed.ok) {
    r.error = std::move(parsed.error);
    return r;
  }
  r.repaired = parsed.repaired;
  r.check = verify_save(parsed.value);
  parsed.value.erase(std::string(CHECKSUM_KEY));
  r.value = std::move(parsed.value);
  if (r.check == SaveCheck::damaged) {
    r.error = "checksum mismatch";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace idle
