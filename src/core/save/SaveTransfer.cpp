#include "core/save/SaveTransfer.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <unordered_map>

#include "core/Game.h"
#include "core/save/SaveIntegrity.h"
#include "core/save/SaveLimits.h"
#include "core/save/SaveReader.h"
#include "platform/Checksum.h"
#include "platform/Encoding.h"
#include "platform/Files.h"

namespace idle {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

ImportCheck refuse(std::string reason) {
  ImportCheck c;
  c.reason = std::move(reason);
  return c;
}

// The same kind in the sense of the load rules: any number for a number.
bool same_kind(const ordered_json& a, const ordered_json& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

// The first key (as a dotted path) whose value in `given` has another kind than what the
// game made of it. A null stands for a missing value, which the load rules allow.
std::string wrong_kind(const ordered_json& given, const ordered_json& loaded,
                       const std::string& path) {
  // The ordered object finds a key by a linear search: a large one (the pets) is looked up
  // through an index instead, so that the check stays linear in the size of the save.
  std::unordered_map<std::string_view, const ordered_json*> index;
  if (loaded.size() > 64) {
    index.reserve(loaded.size());
    for (const auto& [key, value] : loaded.items()) index.emplace(key, &value);
  }
  const auto find = [&](const std::string& key) -> const ordered_json* {
    if (!index.empty()) {
      const auto it = index.find(key);
      return it == index.end() ? nullptr : it->second;
    }
    const auto it = loaded.find(key);
    return it == loaded.end() ? nullptr : &*it;
  };
  for (const auto& [key, value] : given.items()) {
    const ordered_json* found = find(key);
    if (found == nullptr || value.is_null()) continue;
    const std::string here = path.empty() ? key : path + "." + key;
    if (!same_kind(value, *found)) return here;
    if (value.is_object()) {
      if (std::string deeper = wrong_kind(value, *found, here); !deeper.empty()) return deeper;
    }
  }
  return {};
}

std::string reader_reason(const ParsedSave& parsed) {
  const std::string& e = parsed.error;
  if (e == "file too large") return "存档过大（超过 16 MiB）";
  if (e == "NUL byte in file") return "含有空字符";
  if (e == "not a JSON object") return "内容不是存档对象";
  if (e == REPAIR_DEPTH) return "嵌套层数过深";
  return "不是有效的存档文本";
}

std::string repair_reason(const std::string& repaired) {
  if (repaired == REPAIR_DEPTH) return "嵌套层数过深";
  if (repaired == REPAIR_UTF8) return "含有无效的 UTF-8 文字";
  return "数值超出范围";
}

// The JSON inside an export text, or the reason it cannot be trusted.
bool unwrap_export(std::string_view text, std::string& json, std::string& reason) {
  const std::string_view body = text.substr(SaveTransfer::PREFIX.size());
  const std::size_t colon = body.rfind(':');
  if (colon == std::string_view::npos || body.size() - colon - 1 != 8) {
    reason = "文本不完整或已损坏";
    return false;
  }
  std::uint32_t want = 0;
  for (char c : body.substr(colon + 1)) {
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) {
      reason = "文本不完整或已损坏";
      return false;
    }
    want = want << 4 | static_cast<std::uint32_t>(v);
  }
  auto decoded = base64_decode(body.substr(0, colon));
  if (!decoded) {
    reason = "文本不完整或已损坏";
    return false;
  }
  if (crc32(*decoded) != want) {
    reason = "校验码不符，文本被截断或改动过";
    return false;
  }
  json = std::move(*decoded);
  return true;
}

}  // namespace

namespace SaveTransfer {

std::string export_text(std::string_view save_json) {
  return fmt::format("{}{}:{:08x}", PREFIX, base64_encode(save_json), crc32(save_json));
}

std::string refusal(std::string_view reason) { return fmt::format("存档无效：{}", reason); }

ImportCheck check_text(std::string_view text) {
  if (text.size() > MAX_TEXT_BYTES) return refuse("存档过大（超过 16 MiB）");
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (text.empty()) return refuse("内容为空");

  std::string json;
  if (text.starts_with(PREFIX)) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
      if (!is_space(c)) compact += c;
    std::string reason;
    if (!unwrap_export(compact, json, reason)) return refuse(reason);
  } else if (PREFIX.starts_with(text)) {
    return refuse("文本不完整或已损坏");
  } else {
    json.assign(text);
  }

  // A list beyond its bound is refused before the text is parsed: a million records would
  // cost seconds and hundreds of megabytes to build only to be refused.
  if (json.size() <= MAX_SAVE_BYTES)
    if (const auto over = SaveLimits::scan_text(json))
      return refuse(SaveLimits::refusal_reason(*over));
  ParsedSave parsed = parse_save_text(json);
  if (!parsed.ok) return refuse(reader_reason(parsed));
  if (!parsed.repaired.empty()) return refuse(repair_reason(parsed.repaired));
  // A save the game wrote carries its own checksum: a changed byte that still reads as
  // JSON is caught here as in the loader. Older saves without one pass as they are.
  if (verify_save(parsed.value) == SaveCheck::damaged) return refuse("校验码不符，存档已损坏");
  parsed.value.erase(std::string(CHECKSUM_KEY));
  const ordered_json& data = parsed.value;
  if (!data.contains("level") || !data.contains("player_name")) return refuse("不是挂机勇者的存档");
  // A list the game could not write back is refused before any of it is loaded.
  if (const auto over = SaveLimits::overruns(data); !over.empty())
    return refuse(SaveLimits::refusal_reason(over.front()));
  if (const std::string record = SaveLimits::unknown_keys_over_budget(data); !record.empty())
    return refuse(fmt::format("“{}”中未知的内容过多", record));

  // Load it into a game of its own: what the running game would become, and the kinds
  // the load rules gave each value.
  GameOptions options;
  options.echo_log = false;
  Game scratch(std::move(options));
  scratch.save.apply_state(data);
  ordered_json loaded = scratch.save.collect_state();
  if (std::string key = wrong_kind(data, loaded, {}); !key.empty())
    return refuse(fmt::format("“{}”的类型不对", key));
  if (const auto it = data.find("warehouse_items"); it != data.end() && it->is_array()) {
    for (const auto& entry : *it)
      if (!entry.is_object()) return refuse("“warehouse_items”的类型不对");
  }
  // The game must be able to save what it imports: every save after it would fail.
  if (stamp_save_text(loaded).size() > MAX_SAVE_BYTES) return refuse("存档过大，导入后无法保存");

  ImportCheck c;
  c.ok = true;
  c.summary.name = scratch.player.player_name;
  c.summary.level = scratch.player.level;
  c.summary.rebirth_count = scratch.player.rebirth_count;
  c.summary.stage = scratch.monster.level;
  if (const auto it = data.find("save_time"); it != data.end() && it->is_number())
    c.summary.save_time = it->get<double>();
  c.data = std::move(parsed.value);
  return c;
}

}  // namespace SaveTransfer

namespace {

// A regular file's text, or why it cannot be read (into `reason`).
std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string& reason) {
  // Opening a FIFO or a device would block or never end.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    reason = "找不到文件";
  } else if (!S_ISREG(st.st_mode)) {
    reason = "不是普通文件";
  } else {
    ReadResult read = read_file(path, max_bytes);
    if (read.status == ReadStatus::ok) return std::move(read.data);
    reason = read.status == ReadStatus::too_large ? "存档过大（超过 16 MiB）" : "无法读取文件";
  }
  return std::nullopt;
}

}  // namespace

namespace SaveTransfer {

ImportCheck check_file(const std::string& path) {
  std::string reason;
  const auto text = read_regular_file(path, MAX_TEXT_BYTES, reason);
  return text ? check_text(*text) : refuse(std::move(reason));
}

ImportCheck peek_file(const std::string& path) {
  std::string reason;
  const auto text = read_regular_file(path, MAX_SAVE_BYTES, reason);
  if (!text) return refuse(std::move(reason));
  CheckedSave got = read_save_text(*text);
  if (!got.ok)
    return refuse(got.check == SaveCheck::damaged ? "校验码不符，存档已损坏"
                                                  : "不是有效的存档文本");
  const ordered_json& d = got.value;
  if (!d.contains("level") || !d.contains("player_name")) return refuse("不是挂机勇者的存档");
  // The load's own defaults and floors, for the four figures a row shows.
  const auto whole = [&d](const char* key, std::int64_t def, std::int64_t lo) {
    const auto v = as_whole(find_key(d, key));
    return v ? std::max(*v, lo) : def;
  };
  ImportCheck c;
  c.ok = true;
  const ordered_json* name = find_key(d, "player_name");
  c.summary.name = name && name->is_string() ? name->get<std::string>() : "勇者";
  c.summary.level = whole("level", 1, 1);
  c.summary.rebirth_count = whole("rebirth_count", 0, 0);
  const std::int64_t normal = whole("monster_normal_level", 1, -WHOLE_LIMIT);
  c.summary.stage = normal > 0 ? normal : whole("monster_level", 1, 1);
  if (const ordered_json* t = find_key(d, "save_time"); t && t->is_number())
    c.summary.save_time = t->get<double>();
  return c;
}

}  // namespace SaveTransfer

}  // namespace idle
