/*
 * Turns fields of a parsed save into typed values without failing on bad input. Lookups go through
 * one key finder, and the fallback readers for whole numbers, flags and text wrap their optional
 * counterparts, which tell absence from a wrong kind. Mended values add their key to one list that
 * grows over the reader's life, while missing or null keys add nothing.
 */
#include "core/save/SaveReader.h"

#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"

namespace idle {

namespace {

// A value of the wrong kind is a repair; a null is the file's way of saying "default".
bool present(const ordered_json* v) { return v != nullptr && !v->is_null(); }

}  // namespace

// The pointer refers into `d`, so it must not be used after `d` changes. A parent that is not an
// object reads as a missing key, with no repair noted.
const ordered_json* find_key(const ordered_json& d, const char* key) {
  if (!d.is_object()) return nullptr;
  const auto it = d.find(key);
  return it == d.end() ? nullptr : &*it;
}

std::optional<std::int64_t> as_whole(const ordered_json* v, bool* clamped) {
  if (!v || !v->is_number()) return std::nullopt;
  bool beyond = false;
  std::int64_t n = 0;
  // Unsigned must be tested first: is_number_integer() is true for it too, and 2^63 or more read
  // as signed would turn negative.
  if (v->is_number_unsigned()) {
    const std::uint64_t u = v->get<std::uint64_t>();
    beyond = u > static_cast<std::uint64_t>(WHOLE_LIMIT);
    n = static_cast<std::int64_t>(std::min<std::uint64_t>(u, WHOLE_LIMIT));
  } else if (v->is_number_integer()) {
    n = v->get<std::int64_t>();
  } else {
    const double x = v->get<double>();
    // Negated so that NaN, which fails every comparison, counts as beyond.
    beyond = !(std::fabs(x) <= static_cast<double>(WHOLE_LIMIT));
    n = trunc_int(x);
  }
  const std::int64_t c = std::clamp(n, -WHOLE_LIMIT, WHOLE_LIMIT);
  if (clamped) *clamped = beyond || c != n;
  return c;
}

void SaveReader::note(std::string what) { repaired_.push_back(std::move(what)); }

std::optional<std::int64_t> SaveReader::whole_if_present(const ordered_json& d, const char* key,
                                                         std::int64_t lo, std::int64_t hi) {
  const ordered_json* v = find_key(d, key);
  if (!present(v)) return std::nullopt;
  bool clamped = false;
  const auto n = as_whole(v, &clamped);
  if (!n) {
    note(key);
    return std::nullopt;
  }
  const std::int64_t c = std::clamp(*n, lo, hi);
  // `clamped` is needed at the default bounds: 2^53 + 5 already arrives as 2^53, so `c` equals
  // `*n`. Dropping a fraction is not noted.
  if (clamped || c != *n) note(key);
  return c;
}

std::int64_t SaveReader::whole(const ordered_json& d, const char* key, std::int64_t def,
                               std::int64_t lo, std::int64_t hi) {
  // The default is bounded too, silently: 0 with `lo` 1 gives 1.
  return whole_if_present(d, key, lo, hi).value_or(std::clamp(def, lo, hi));
}

double SaveReader::real(const ordered_json& d, const char* key, double def) {
  const ordered_json* v = find_key(d, key);
  if (!present(v)) return def;
  if (!v->is_number() || !std::isfinite(v->get<double>())) {
    note(key);
    return def;
  }
  return v->get<double>();
}

std::optional<bool> SaveReader::flag_if_present(const ordered_json& d, const char* key) {
  const ordered_json* v = find_key(d, key);
  if (!present(v)) return std::nullopt;
  if (!v->is_boolean()) {
    note(key);
    return std::nullopt;
  }
  return v->get<bool>();
}

bool SaveReader::flag(const ordered_json& d, const char* key, bool def) {
  return flag_if_present(d, key).value_or(def);
}

std::optional<std::string> SaveReader::text_if_present(const ordered_json& d, const char* key) {
  const ordered_json* v = find_key(d, key);
  if (!present(v)) return std::nullopt;
  if (!v->is_string()) {
    note(key);
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::string SaveReader::text(const ordered_json& d, const char* key, std::string def) {
  return text_if_present(d, key).value_or(std::move(def));
}

void SaveReader::make_whole(ordered_json& record, std::initializer_list<const char*> keys,
                            std::int64_t lo, std::int64_t hi) {
  for (const char* k : keys) {
    const auto it = record.find(k);
    if (it == record.end()) continue;
    if (auto n = whole_if_present(record, k, lo, hi)) {
      *it = *n;
    } else {
      // Null lands here as well, erased without a note; a wrong kind was noted by the read above.
      record.erase(k);
    }
  }
}

void SaveReader::bound(ordered_json& record, const char* key, std::int64_t lo, std::int64_t hi) {
  const auto it = record.find(key);
  // Reals are left as they are, so run make_whole first where a fraction may occur.
  if (it == record.end() || !it->is_number_integer()) return;
  const std::int64_t n = it->get<std::int64_t>();
  const std::int64_t c = std::clamp(n, lo, hi);
  if (c != n) {
    note(key);
    *it = c;
  }
}

}  // namespace idle
