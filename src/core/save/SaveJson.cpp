#include "core/save/SaveJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "core/save/JsonBuilder.h"
#include "platform/Text.h"

namespace idle {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One past the closing quote of the string opening at t[i], or npos when it never closes.
std::size_t string_end(std::string_view t, std::size_t i) {
  for (std::size_t k = i + 1; k < t.size(); ++k) {
    if (t[k] == '\\') {
      ++k;
    } else if (t[k] == '"') {
      return k + 1;
    }
  }
  return std::string_view::npos;
}

// One past the bracket that closes the array or object opening at t[i], or npos. A loop,
// not recursion, so that no nesting depth can exhaust the stack.
std::size_t bracket_end(std::string_view t, std::size_t i) {
  std::size_t depth = 0;
  for (std::size_t k = i; k < t.size(); ++k) {
    const char c = t[k];
    if (c == '"') {
      const std::size_t e = string_end(t, k);
      if (e == std::string_view::npos) return e;
      k = e - 1;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (--depth == 0) return k + 1;
    }
  }
  return std::string_view::npos;
}

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A number literal whose value a double cannot hold: the parser would refuse the whole
// file for it, so it is turned into null instead.
bool overflows_double(std::string_view token) {
  const bool real = token.find_first_of(".eE") != std::string_view::npos;
  if (!real && token.size() <= 19) return false;  // fits a 64-bit integer or a double
  const std::string copy(token);
  const double v = std::strtod(copy.c_str(), nullptr);
  return std::isinf(v);
}

// Rewrites the few faults that must not spoil the whole file; fails on those that do.
bool guard_text(std::string_view t, std::string& out, bool& changed, std::string& error,
                std::string& repaired) {
  changed = false;
  std::size_t copied = 0;
  const auto replace = [&](std::size_t from, std::size_t to, std::string_view with,
                           const char* why) {
    out.append(t.substr(copied, from - copied));
    out.append(with);
    copied = to;
    changed = true;
    if (repaired.empty()) repaired = why;
  };
  int depth = 0;
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c == '"') {
      const std::size_t end = string_end(t, i);
      if (end == std::string_view::npos) break;  // unterminated: the parser reports it
      const std::string_view body = t.substr(i + 1, end - i - 2);
      if (!utf8_valid(body)) {
        std::size_t next = end;
        while (next < t.size() && is_blank(t[next])) ++next;
        if (next < t.size() && t[next] == ':') {
          replace(i, end, "\"" + mend_utf8(body) + "\"", REPAIR_UTF8);
        } else {
          replace(i, end, "null", REPAIR_UTF8);
        }
      }
      i = end;
    } else if (c == '[' || c == '{') {
      if (depth == MAX_SAVE_DEPTH) {
        const std::size_t end = bracket_end(t, i);
        if (end == std::string_view::npos) {
          error = "nesting too deep";
          return false;
        }
        replace(i, end, "null", REPAIR_DEPTH);
        i = end;
      } else {
        ++depth;
        ++i;
      }
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < t.size() && is_number_char(t[end])) ++end;
      if (overflows_double(t.substr(i, end - i))) replace(i, end, "null", REPAIR_NUMBER);
      i = end;
    } else {
      ++i;
    }
  }
  if (changed) out.append(t.substr(copied));
  return true;
}

void write_string(std::string_view str, std::string& out) {
  static constexpr char HEX[] = "0123456789abcdef";
  const bool valid = utf8_valid(str);
  std::string mended;
  if (!valid) {
    mended = mend_utf8(str);
    str = mended;
  }
  out.push_back('"');
  std::size_t run = 0;  // start of the bytes copied as they are
  for (std::size_t i = 0; i < str.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(str[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(str.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 15]);
    }
  }
  out.append(str.substr(run));
  out.push_back('"');
}

void write_real(double d, std::string& out) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, d);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  out.append(text);
  // Keep a real a real: 2.0 is written "2.0", not "2".
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void write_sorted(const ordered_json& v, std::string& out);

// An object with its keys in code-point order. The key `skip` is left out; `insert_at`,
// when given, receives the offset where an entry of that key would stand.
void write_object(const ordered_json& v, std::string& out, std::string_view skip = {},
                  std::size_t* insert_at = nullptr, std::initializer_list<RawPart> raw = {}) {
  std::vector<const ordered_json::object_t::value_type*> entries;
  entries.reserve(v.size());
  for (const auto& kv : v.get_ref<const ordered_json::object_t&>()) entries.push_back(&kv);
  // std::string compares its bytes as unsigned char, which for UTF-8 is code-point order.
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  out.push_back('{');
  if (insert_at) *insert_at = out.size();
  bool first = true;
  for (const auto* kv : entries) {
    if (!skip.empty() && kv->first == skip) continue;
    if (!first) out.push_back(',');
    first = false;
    write_string(kv->first, out);
    out.push_back(':');
    const RawPart* part = nullptr;
    for (const RawPart& r : raw)
      if (r.key == kv->first) part = &r;
    if (part) {
      out.append(part->text);
    } else {
      write_sorted(kv->second, out);
    }
    if (insert_at && !skip.empty() && kv->first < skip) *insert_at = out.size();
  }
  out.push_back('}');
}

void write_sorted(const ordered_json& v, std::string& out) {
  switch (v.type()) {
    case ordered_json::value_t::object:
      write_object(v, out);
      break;
    case ordered_json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : v) {
        if (!first) out.push_back(',');
        first = false;
        write_sorted(e, out);
      }
      out.push_back(']');
      break;
    }
    case ordered_json::value_t::string:
      write_string(v.get_ref<const std::string&>(), out);
      break;
    case ordered_json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      break;
    case ordered_json::value_t::number_integer:
      out += fmt::format_int(v.get<std::int64_t>()).str();
      break;
    case ordered_json::value_t::number_unsigned:
      out += fmt::format_int(v.get<std::uint64_t>()).str();
      break;
    case ordered_json::value_t::number_float:
      write_real(v.get<double>(), out);
      break;
    default:  // null, and the binary and discarded kinds no save holds
      out += "null";
  }
}

}  // namespace

std::string mend_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 0;
    for (std::size_t n = 1; n <= 4 && i + n <= s.size(); ++n) {
      if (utf8_valid(s.substr(i, n))) {
        len = n;
        break;
      }
    }
    if (len) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out.append(REPLACEMENT);
      ++i;
    }
  }
  return out;
}

ParsedSave parse_save_text(std::string_view text) {
  ParsedSave r;
  if (text.size() > MAX_SAVE_BYTES) {
    r.error = "file too large";
    return r;
  }
  // A power cut can leave a zero-filled tail, where the parser would stop without a word.
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
    r.error = "NUL byte in file";
    return r;
  }
  std::string guarded;
  bool changed = false;
  if (!guard_text(text, guarded, changed, r.error, r.repaired)) return r;
  const std::string_view input = changed ? std::string_view(guarded) : text;
  try {
    r.value = parse_ordered(input);
  } catch (const std::exception& e) {
    r.value = ordered_json();
    r.error = e.what();
    return r;
  }
  if (r.value.is_discarded()) {
    r.value = ordered_json();
    r.error = "not valid JSON";
    return r;
  }
  if (!r.value.is_object()) {
    r.value = ordered_json();
    r.error = "not a JSON object";
    return r;
  }
  r.ok = true;
  return r;
}

std::string dump_sorted(const ordered_json& value) {
  std::string out;
  try {
    out.reserve(64 * 1024);
    write_sorted(value, out);
  } catch (const std::exception&) {
    // Only allocation can fail here; an empty text is refused by the writer's caller.
    out.clear();
  }
  return out;
}

std::string dump_sorted_without(const ordered_json& object, std::string_view skip,
                                std::size_t* insert_at) {
  return dump_sorted_without(object, skip, insert_at, {});
}

std::string dump_sorted_without(const ordered_json& object, std::string_view skip,
                                std::size_t* insert_at, std::initializer_list<RawPart> raw) {
  if (!object.is_object()) return dump_sorted(object);
  std::string out;
  try {
    std::size_t room = 64 * 1024;
    for (const RawPart& r : raw) room += r.text.size();
    out.reserve(room);
    write_object(object, out, skip, insert_at, raw);
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}

}  // namespace idle
