#include "core/save/SaveTransfer.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <cstring>

#include "core/Game.h"
#include "core/save/SaveIntegrity.h"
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
  for (const auto& [key, value] : given.items()) {
    const auto it = loaded.find(key);
    if (it == loaded.end() || value.is_null()) continue;
    const std::string here = path.empty() ? key : path + "." + key;
    if (!same_kind(value, *it)) return here;
    if (value.is_object()) {
      if (std::string deeper = wrong_kind(value, *it, here); !deeper.empty()) return deeper;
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

  ParsedSave parsed = parse_save_text(json);
  if (!parsed.ok) return refuse(reader_reason(parsed));
  if (!parsed.repaired.empty()) return refuse(repair_reason(parsed.repaired));
  // A save the game wrote carries its own checksum: a changed byte that still reads as
  // JSON is caught here as in the loader. Older saves without one pass as they are.
  if (verify_save(parsed.value) == SaveCheck::damaged) return refuse("校验码不符，存档已损坏");
  parsed.value.erase(std::string(CHECKSUM_KEY));
  const ordered_json& data = parsed.value;
  if (!data.contains("level") || !data.contains("player_name")) return refuse("不是挂机勇者的存档");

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

  ImportCheck c;
  c.ok = true;
  c.summary.name = scratch.player.player_name();
  c.summary.level = scratch.player.level();
  c.summary.rebirth_count = scratch.player.rebirth_count();
  c.summary.stage = scratch.monster.level();
  if (const auto it = data.find("save_time"); it != data.end() && it->is_number())
    c.summary.save_time = it->get<double>();
  c.data = std::move(parsed.value);
  return c;
}

ImportCheck check_file(const std::string& path) {
  // Opening a FIFO or a device would block or never end.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return refuse("找不到文件");
  if (!S_ISREG(st.st_mode)) return refuse("不是普通文件");
  ReadResult read = read_file(path, MAX_TEXT_BYTES);
  if (read.status == ReadStatus::too_large) return refuse("存档过大（超过 16 MiB）");
  if (read.status != ReadStatus::ok) return refuse("无法读取文件");
  return check_text(read.data);
}

}  // namespace SaveTransfer

}  // namespace idle
