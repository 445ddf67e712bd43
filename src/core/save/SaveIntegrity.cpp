#include "core/save/SaveIntegrity.h"

#include <fmt/format.h>

#include "platform/Checksum.h"

namespace idle {

std::string save_checksum(std::string_view canonical) {
  return fmt::format("{:08x}", crc32(canonical));
}

std::string stamp_save_text(const ordered_json& state) { return stamp_save_text(state, {}); }

std::string stamp_save_text(const ordered_json& state, std::initializer_list<RawPart> raw) {
  std::size_t at = 1;
  std::string text = dump_sorted_without(state, CHECKSUM_KEY, &at, raw);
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

namespace {

bool looks_like_checksum(const ordered_json& v) {
  if (!v.is_string()) return false;
  const std::string& t = v.get_ref<const std::string&>();
  return t.size() == 8 && t.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A file without the checksum key may be a stamped file whose key name itself was
// damaged: the content then still matches the checksum under the damaged name. Returns
// that name, or empty.
std::string misnamed_checksum_key(const ordered_json& object) {
  for (const auto& [k, v] : object.items()) {
    if (looks_like_checksum(v) &&
        v.get_ref<const std::string&>() == save_checksum(dump_sorted_without(object, k)))
      return k;
  }
  return {};
}

}  // namespace

CheckedSave read_save_text(std::string_view text) {
  CheckedSave r;
  ParsedSave parsed = parse_save_text(text);
  if (!parsed.ok) {
    r.error = std::move(parsed.error);
    return r;
  }
  r.repaired = !parsed.repaired.empty();
  r.check = verify_save(parsed.value);
  if (r.check == SaveCheck::unstamped) {
    if (const std::string k = misnamed_checksum_key(parsed.value); !k.empty()) {
      // The content is intact; only the key's name was hit. Not written back as an
      // unknown key, and the file counts as repaired.
      parsed.value.erase(k);
      r.check = SaveCheck::verified;
      r.repaired = true;
    }
  }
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
