/*
 * Creates equipment records from the catalogue tables and later reads them back as attribute
 * values, prices and colours. An ordinary piece takes two stages: roll_equipment makes the random
 * draws and reads the clock, then build_equipment writes the JSON record from that roll alone. A
 * divine piece is drawn and written in one pass. Attribute totals have a single path,
 * visit_total_attributes, which get_total_attributes wraps in a map. Nothing is stored between
 * calls, but the caller's Rng advances, so the order of the draws decides what a given seed
 * produces.
 */
#include "core/items/EquipmentData.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Rng.h"

namespace idle {

namespace {

// Falls back to the given text when the quality has no row. That view still points into the
// caller's text, which must outlive the result.
std::string_view quality_word(std::string_view q) {
  const QualityConfig* row = find_quality_row(q);
  return row ? row->rank_word : q;
}

std::string_view type_word(std::string_view t) {
  if (t == "衣服") return "防具";
  if (t == "项链") return "饰品";
  return t;  // "武器" and "鞋子" name themselves
}

// Length of the UTF-8 sequence starting at s[i]; a broken byte counts as one character.
std::size_t utf8_step(std::string_view s, std::size_t i) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and fail
  // every test below.
  const auto c = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 0xE7 >> 4 is 0xE, so "神" (E7 A5 9E) takes 3
  // bytes. A stray continuation byte such as 0xA5 matches no pattern and counts as 1.
  std::size_t n = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 1;
  // Checked before the loop so that s[i + k] stays inside a text cut off in the middle of a
  // character.
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// Appends an entry to a record that does not hold the key yet: a new record's keys are
// distinct, so the search an assignment makes is skipped.
template <class V>
void append(Json& j, std::string key, V&& value) {
  // The qualified call reaches the container beneath the object type, which adds at the end
  // without comparing keys. A repeated key would therefore leave two entries instead of replacing
  // the first.
  j.get_ref<Json::object_t&>().Json::object_t::Container::emplace_back(
      std::move(key), Json(std::forward<V>(value)));
}

// The keys every piece shares, in the order a new record lists them.
ItemRecord base_record(const EquipTypeConfig& t, std::string name, std::string_view quality,
                       std::int64_t level, std::string desc, std::string id, std::int64_t main) {
  Json j = Json::object();
  // 16 keys are written below, or 18 with a second sub attribute. Keys added afterwards, such as
  // "affixes", are not counted.
  j.get_ref<Json::object_t&>().reserve(t.sub_attr2.empty() ? 16 : 18);
  append(j, "name", std::move(name));
  append(j, "type", t.name);
  append(j, "quality", quality);
  append(j, "level", level);
  append(j, "enhance_level", 0);
  append(j, "equipped", false);
  append(j, "desc", std::move(desc));
  append(j, "stackable", false);
  append(j, "can_enhance", t.can_enhance);
  append(j, "equip_slot", t.name);
  append(j, "id", std::move(id));
  // The value is stored twice because enhancement overwrites the plain key. ItemActions::enhance
  // computes each new level from the "base_" copy, so that copy has to stay at the unenhanced
  // value.
  append(j, "base_" + std::string(t.main_attr), main);
  append(j, std::string(t.main_attr), main);
  append(j, "main_attr_display", t.main_attr_display);
  // append needs distinct keys, so a type's main and sub attributes must differ from each other,
  // as they do in each row of EQUIP_TYPE_CONFIG.
  append(j, std::string(t.sub_attr), t.sub_value);
  append(j, "sub_attr_display", t.sub_attr_display);
  if (!t.sub_attr2.empty()) {
    append(j, std::string(t.sub_attr2), t.sub_value2);
    append(j, "sub_attr2_display", t.sub_attr2_display);
  }
  return ItemRecord(std::move(j));
}

}  // namespace

const QualityConfig* EquipmentData::find_quality(std::string_view quality) {
  return find_quality_row(quality);
}

// The pointer leads into a static table and stays valid for the whole run, which lets an
// EquipmentRoll keep it.
const EquipTypeConfig* EquipmentData::find_type(std::string_view type) {
  for (const auto& t : EQUIP_TYPE_CONFIG)
    if (t.name == type) return &t;
  return nullptr;
}

// The product is formed in doubles, so a huge level cannot overflow an integer. Level 10 with base
// 3 and coefficient 1.5 gives 45; level 0 gives 0, which the lower bound lifts to 1.
std::int64_t EquipmentData::main_value(std::int64_t level, std::int64_t main_base,
                                       double coefficient) {
  const double lb = static_cast<double>(level) * static_cast<double>(main_base);
  return std::max<std::int64_t>(1, round_half_away(lb * coefficient));
}

// 3 rebirths give a cap of 300. With 0 rebirths the product is 0 and the cap becomes 1, so a
// divine piece still has a usable level.
std::int64_t EquipmentData::divine_level_cap(std::int64_t rebirth_count) {
  return std::max<std::int64_t>(1, sat_mul(100, rebirth_count));
}

std::string EquipmentData::make_id(Rng& rng, const Clock& clock, bool divine) {
  const std::uint32_t salt = rng.next_u32();
  return id_text(divine, clock.now(), salt);
}

// Time and salt are joined without a separator: 1700000000.5 and 42 give "1700000000.50000042".
// The time has exactly six decimals, so the salt starts at a known place.
std::string EquipmentData::id_text(bool divine, double created, std::uint32_t salt) {
  return fmt::format("{}{:.6f}{}", divine ? "divine_" : "", created, salt);
}

// Each affix costs two draws, first the row and then its value. `out` has as many slots as the
// pool has rows, and the loop ends when the pool is empty, so a count above 9 yields 9 affixes.
// Zero or a negative count draws nothing.
std::size_t EquipmentData::_roll_affixes(std::int64_t count, Rng& rng,
                                         std::array<AffixRoll, 9>& out) {
  // The pool shrinks by the drawn row, so the attributes are distinct.
  std::array<const AffixPoolEntry*, AFFIX_POOL.size()> pool{};
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = &AFFIX_POOL[i];
  std::size_t left = pool.size();
  std::size_t n = 0;
  for (std::int64_t i = 0; i < count && left > 0; ++i) {
    const auto idx = static_cast<std::size_t>(rng.choice(static_cast<std::int64_t>(left)));
    // Keeps the index on a remaining row even if the draw came back too large; a negative one
    // turns huge in the cast and is held back too.
    const std::size_t k = std::min(idx, left - 1);
    const AffixPoolEntry* e = pool[k];
    // Moves the later rows down by one, so the remaining rows keep their table order. Drawing
    // index 2 from atk, def, hp, hit leaves atk, def, hit. Filling the gap with the last row
    // instead would change which affix later draws pick.
    std::copy(pool.begin() + static_cast<std::ptrdiff_t>(k + 1),
              pool.begin() + static_cast<std::ptrdiff_t>(left),
              pool.begin() + static_cast<std::ptrdiff_t>(k));
    --left;
    out[n++] = {e, rng.range(e->min, e->max)};
  }
  return n;
}

std::vector<AffixRecord> EquipmentData::_generate_affixes(std::int64_t count, Rng& rng) {
  std::array<AffixRoll, 9> rolls{};
  const std::size_t n = _roll_affixes(count, rng, rolls);
  return affix_records(rolls, n);
}

// The first n rolls must hold an entry, since it is read unchecked. base_value is left unset here;
// generate_divine_equipment fills it in for its own pieces.
std::vector<AffixRecord> EquipmentData::affix_records(const std::array<AffixRoll, 9>& rolls,
                                                      std::size_t n) {
  std::vector<AffixRecord> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    AffixRecord a;
    a.attr = rolls[i].entry->attr;
    a.display = rolls[i].entry->display;
    a.value = rolls[i].value;
    a.is_percent = rolls[i].entry->is_percent;
    out.push_back(std::move(a));
  }
  return out;
}

std::string EquipmentData::describe(std::string_view quality, std::string_view type) {
  return fmt::format("{}{}装备", quality_word(quality), type_word(type));
}

ItemRecord EquipmentData::generate_equipment(std::string_view equip_type, std::string_view quality,
                                             std::int64_t level, Rng& rng, const Clock& clock) {
  return build_equipment(roll_equipment(equip_type, quality, level, rng, clock));
}

EquipmentRoll EquipmentData::roll_equipment(std::string_view equip_type, std::string_view quality,
                                            std::int64_t level, Rng& rng, const Clock& clock) {
  const EquipTypeConfig* t = find_type(equip_type);
  const QualityConfig* q = find_quality(quality);
  if (t == nullptr || q == nullptr) return {};
  return roll_equipment(*t, *q, level, rng, clock);
}

// The roll keeps the addresses of type and quality, so both must outlive it. Rows of the static
// tables do.
EquipmentRoll EquipmentData::roll_equipment(const EquipTypeConfig& type,
                                            const QualityConfig& quality, std::int64_t level,
                                            Rng& rng, const Clock& clock) {
  EquipmentRoll roll;
  roll.type = &type;
  roll.quality = &quality;
  roll.level = level;
  // The affixes first, then the id's random part.
  roll.affix_count = _roll_affixes(roll.quality->affix_count, rng, roll.affixes);
  roll.salt = rng.next_u32();
  roll.created = clock.now();
  return roll;
}

// Uses neither Rng nor clock, so building the same roll twice gives equal records, including the
// id. An invalid roll gives an empty record.
ItemRecord EquipmentData::build_equipment(const EquipmentRoll& roll) {
  if (!roll.valid()) return {};
  const EquipTypeConfig& t = *roll.type;
  const QualityConfig& q = *roll.quality;
  ItemRecord r = base_record(t, std::string(t.name), q.name, roll.level, describe(q.name, t.name),
                             id_text(false, roll.created, roll.salt),
                             main_value(roll.level, t.main_base, q.coefficient));
  if (roll.affix_count > 0) {
    // What set_affixes(affix_records(...)) writes, without the records in between.
    Json list = Json::array();
    list.get_ref<Json::array_t&>().reserve(roll.affix_count);
    for (std::size_t i = 0; i < roll.affix_count; ++i) {
      const AffixRoll& a = roll.affixes[i];
      Json entry = Json::object();
      entry.get_ref<Json::object_t&>().reserve(4);
      append(entry, "attr", a.entry->attr);
      append(entry, "display", a.entry->display);
      append(entry, "value", a.value);
      append(entry, "is_percent", a.entry->is_percent);
      list.push_back(std::move(entry));
    }
    // base_record writes no "affixes" key, which is what append requires. A piece without affixes
    // has no such key at all, and the reader below takes that as an empty list.
    append(r.json(), "affixes", std::move(list));
  }
  return r;
}

// Draw order is type, prefix, five affixes with two draws each, then the id's salt. Moving any of
// them changes the piece a seed gives.
ItemRecord EquipmentData::generate_divine_equipment(std::int64_t player_level,
                                                    std::int64_t rebirth_count, Rng& rng,
                                                    const Clock& clock) {
  const auto& t = EQUIP_TYPE_CONFIG[static_cast<std::size_t>(rng.choice(4)) % 4];
  const auto prefix = DIVINE_PREFIXES[static_cast<std::size_t>(rng.choice(8)) % 8];
  const std::int64_t cap = divine_level_cap(rebirth_count);
  // A level 350 hero with 2 rebirths gets a piece of level 200. The record keeps this as "level"
  // and the uncapped 350 as "player_level".
  const std::int64_t eff = std::min(player_level, cap);
  // The lookup is dereferenced directly, so the quality table must have a row for DIVINE_QUALITY.
  const std::int64_t main = main_value(eff, t.main_base, find_quality(DIVINE_QUALITY)->coefficient);
  auto affixes = _generate_affixes(5, rng);
  // Keeps the drawn value apart from `value`, because visit_total_attributes scales a divine affix
  // from its base_value.
  for (auto& a : affixes) a.base_value = a.value;
  ItemRecord r = base_record(t, fmt::format("{}{}{}", prefix, MIDDLE_DOT, t.name), DIVINE_QUALITY,
                             eff, "神器装备", make_id(rng, clock, true), main);
  r.set("can_enhance", true);
  if (!affixes.empty()) r.set_affixes(affixes);
  r.set("is_divine", true);
  r.set("player_level", player_level);
  r.set("max_level", cap);
  return r;
}

// The lambda captures nothing, so it converts to the plain function pointer AttrVisit; the map
// travels through the context pointer instead.
AttrMap EquipmentData::get_total_attributes(const ItemRecord& item, std::int64_t hero_level,
                                            std::int64_t rebirth_count) {
  AttrMap out;
  visit_total_attributes(
      item, hero_level, rebirth_count,
      [](void* c, std::string_view attr, bool percent, std::int64_t v) {
        // The prefix keeps a flat bonus and a percentage of the same attribute apart: "atk" and
        // "%atk" are two entries.
        std::string key = percent ? "%" : "";
        key += attr;
        (*static_cast<AttrMap*>(c))[std::move(key)] = v;
      },
      &out);
  return out;
}

// Ordinary pieces report the numbers in their record. Divine pieces are recomputed from the hero's
// level and rebirth count, so their stored main value is not read. A type outside the table
// reports nothing.
void EquipmentData::visit_total_attributes(const ItemRecord& item, std::int64_t hero_level,
                                           std::int64_t rebirth_count, AttrVisit visit,
                                           void* context) {
  const EquipTypeConfig* t = find_type(item.get_view("type"));
  if (!t) return;
  const Json& j = item.json();
  // An affix as AffixRecord::from_json reads it: attr "" and percent when missing.
  auto each_affix = [&j](auto&& use) {
    const auto list = j.find("affixes");
    if (list == j.end() || !list->is_array()) return;
    for (const Json& a : *list) {
      if (!a.is_object()) continue;
      std::string_view attr;
      std::int64_t value = 0;
      bool percent = true;
      // Stays empty when the affix has no numeric base_value, so that the divine branch can tell a
      // missing base from a base of 0.
      std::optional<std::int64_t> base;
      if (auto it = a.find("attr"); it != a.end() && it->is_string())
        attr = it->get_ref<const std::string&>();
      if (auto it = a.find("value"); it != a.end()) value = json_int(*it, 0);
      if (auto it = a.find("is_percent"); it != a.end() && it->is_boolean())
        percent = it->get<bool>();
      if (auto it = a.find("base_value"); it != a.end() && it->is_number()) base = json_int(*it, 0);
      use(attr, percent, value, base);
    }
  };

  if (!item.is_divine()) {
    // The stored main value already includes enhancement, so no level factor is applied here. A
    // key missing from the record is not reported, rather than reported as 0.
    auto plain = [&](std::string_view key) {
      if (const auto it = j.find(key); it != j.end()) visit(context, key, false, json_int(*it, 0));
    };
    plain(t->main_attr);
    plain(t->sub_attr);
    if (!t->sub_attr2.empty()) plain(t->sub_attr2);
    each_affix([&](std::string_view attr, bool percent, std::int64_t value,
                   const std::optional<std::int64_t>&) { visit(context, attr, percent, value); });
    return;
  }

  // The hero's current level counts, not the level the piece was made at: hero level 250 with 2
  // rebirths gives 200.
  const std::int64_t e = std::min(hero_level, divine_level_cap(rebirth_count));
  std::int64_t main = main_value(e, t->main_base, find_quality(DIVINE_QUALITY)->coefficient);
  // Each level adds 20% to the already rounded main value, so +5 doubles it. The sub attributes
  // below come from the type table and grow with neither level nor enhancement.
  const std::int64_t L = item.enhance_level();
  if (L > 0)
    main = round_half_away(static_cast<double>(main) * (1.0 + static_cast<double>(L) * 0.2));
  visit(context, t->main_attr, false, main);
  visit(context, t->sub_attr, false, t->sub_value);
  if (!t->sub_attr2.empty()) visit(context, t->sub_attr2, false, t->sub_value2);
  // The level the piece was made at, raised to at least 1 because the next line divides by it.
  const std::int64_t g = std::max<std::int64_t>(1, item.level());
  const double scale = static_cast<double>(e) / static_cast<double>(g);
  each_affix([&](std::string_view attr, bool percent, std::int64_t value,
                 const std::optional<std::int64_t>& base) {
    // A piece made at level 100 and worn at an effective 200 has scale 2, so a base of 3 gives 6.
    // Below scale 1 an affix can shrink, but not under 1.
    const std::int64_t b = base.value_or(value);
    visit(context, attr, percent,
          std::max<std::int64_t>(1, round_half_away(static_cast<double>(b) * scale)));
  });
}

// These texts must equal the names of the stone entries in the warehouse, since ItemActions finds
// the stones by comparing names.
std::string_view EquipmentData::enhance_material(const ItemRecord& item) {
  return item.is_divine() ? "神石" : "强化石";
}

std::int64_t EquipmentData::max_enhance_level(const ItemRecord& item) {
  return item.is_divine() ? MAX_ENHANCE_DIVINE : MAX_ENHANCE;
}

// The comparison is strict: an ordinary piece at +19 can take one more level, at +20 it cannot.
bool EquipmentData::can_enhance(const ItemRecord& item) {
  if (!item.get_bool("can_enhance")) return false;
  return item.enhance_level() < max_enhance_level(item);
}

// Price of the next level, so it must be read before the level is raised: +0 costs 10, +4 costs
// 50.
std::int64_t EquipmentData::get_enhance_cost(const ItemRecord& item) {
  return sat_mul(10, sat_add(item.enhance_level(), 1));
}

// Expects the unenhanced base. Starting from the current value would compound the bonus and its
// rounding. Base 7 at level 3 gives 11.2, rounded to 11.
std::int64_t EquipmentData::enhanced_value(std::int64_t base, std::int64_t enhance_level) {
  return round_half_away(static_cast<double>(base) *
                         (1.0 + static_cast<double>(enhance_level) * 0.2));
}

// For a divine piece this is the base amount without any return for enhancement;
// ItemActions::divine_refund adds that. A quality not in the table still gives 1 stone.
std::int64_t EquipmentData::decompose_equipment(const ItemRecord& item) {
  if (item.is_divine()) return 100;
  const QualityConfig* q = find_quality(item.get_string("quality", "白"));
  return q ? q->stone : 1;
}

// The divine colour is tested first, so it wins over the colour in the quality table. Unknown
// qualities are white.
Color EquipmentData::get_quality_color(std::string_view quality) {
  if (quality == DIVINE_QUALITY) return {1.0, 0.4, 0.8};
  if (const QualityConfig* q = find_quality(quality)) return q->color;
  return {1.0, 1.0, 1.0};
}

std::vector<ColoredChar> EquipmentData::get_divine_gradient_text(std::string_view text) {
  std::vector<ColoredChar> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_step(text, i);
    // out.size() is the index of the current character, not of its byte, so multi-byte characters
    // do not skip colours. The eighth character starts again at the first colour.
    out.push_back(
        {std::string(text.substr(i, n)), DIVINE_COLORS[out.size() % DIVINE_COLORS.size()]});
    i += n;
  }
  return out;
}

}  // namespace idle
