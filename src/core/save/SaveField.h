// One saved key of a record, declared once by the service that owns it: the key, where
// its value lives, the default a file without it gets and the bounds a file's value is
// held within. The writer, the reader and the list of keys the save owns are all made
// from these tables, so a key can never be written and forgotten on load.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/save/SaveReader.h"

namespace idle {

// When a key is applied on load. Loading goes through the stages in this order, each
// service's keys of a stage in its table's order, with the game's own steps between
// them (the tower and dungeon hand-over, the foe's spawn, the announcements).
enum class LoadStage {
  header,       // the file's version
  hero,         // the hero's attributes, from "level" to "auto_decompose_enabled"
  auto_battle,  // the auto-battle state
  toggles,      // the three toggles and the tower ledger
  foe,          // the foe, then spawned at its main-stage level
  progress,     // the kill progress, then announced
  ledgers,      // the diamond and VIP ledgers, the name and the player number
  pets,
  warehouse,
  closing,  // after the derived attributes: the save time, the time-away cap, the
            // display choice and the statistics
};

template <class Owner>
struct SaveField {
  enum class Kind { whole, real, flag, text, custom, elsewhere };
  // A value the owner keeps in its own way: collected and applied by two functions.
  using Write = ordered_json (*)(const Owner&);
  using Read = void (*)(Owner&, SaveReader&, const ordered_json& file, const char* key);
  // A value kept inside a part of the owner (the hero's fighting block), reached by a
  // function instead of a member pointer.
  using WholeAt = std::int64_t& (*)(Owner&);
  using RealAt = double& (*)(Owner&);

  LoadStage stage = LoadStage::header;
  const char* key = nullptr;
  Kind kind = Kind::custom;
  std::int64_t Owner::*whole_member = nullptr;
  double Owner::*real_member = nullptr;
  bool Owner::*flag_member = nullptr;
  std::string Owner::*text_member = nullptr;
  WholeAt whole_at = nullptr;
  RealAt real_at = nullptr;
  std::int64_t whole_default = 0;
  std::int64_t lo = -WHOLE_LIMIT;
  std::int64_t hi = WHOLE_LIMIT;
  double real_default = 0.0;
  bool flag_default = false;
  const char* text_default = "";
  Write write = nullptr;
  Read read = nullptr;

  // A whole number, held within [lo, hi] (a value outside is brought within and noted
  // as a repair; the default is held within them too).
  static constexpr SaveField whole(LoadStage stage, const char* key, std::int64_t Owner::*m,
                                   std::int64_t def, std::int64_t lo = -WHOLE_LIMIT,
                                   std::int64_t hi = WHOLE_LIMIT) {
    SaveField f = make(stage, key, Kind::whole);
    f.whole_member = m, f.whole_default = def, f.lo = lo, f.hi = hi;
    return f;
  }
  static constexpr SaveField whole(LoadStage stage, const char* key, WholeAt at, std::int64_t def,
                                   std::int64_t lo = -WHOLE_LIMIT, std::int64_t hi = WHOLE_LIMIT) {
    SaveField f = make(stage, key, Kind::whole);
    f.whole_at = at, f.whole_default = def, f.lo = lo, f.hi = hi;
    return f;
  }
  static constexpr SaveField real(LoadStage stage, const char* key, RealAt at, double def) {
    SaveField f = make(stage, key, Kind::real);
    f.real_at = at, f.real_default = def;
    return f;
  }
  static constexpr SaveField real(LoadStage stage, const char* key, double Owner::*m, double def) {
    SaveField f = make(stage, key, Kind::real);
    f.real_member = m, f.real_default = def;
    return f;
  }
  static constexpr SaveField flag(LoadStage stage, const char* key, bool Owner::*m, bool def) {
    SaveField f = make(stage, key, Kind::flag);
    f.flag_member = m, f.flag_default = def;
    return f;
  }
  static constexpr SaveField text(LoadStage stage, const char* key, std::string Owner::*m,
                                  const char* def) {
    SaveField f = make(stage, key, Kind::text);
    f.text_member = m, f.text_default = def;
    return f;
  }
  static constexpr SaveField custom(LoadStage stage, const char* key, Write write, Read read) {
    SaveField f = make(stage, key, Kind::custom);
    f.write = write, f.read = read;
    return f;
  }
  // A key of the file that another part of the save writes and checks (the checksum).
  static constexpr SaveField elsewhere(const char* key) {
    return make(LoadStage::header, key, Kind::elsewhere);
  }

  std::int64_t& whole_in(Owner& o) const { return whole_at ? whole_at(o) : o.*whole_member; }
  double& real_in(Owner& o) const { return real_at ? real_at(o) : o.*real_member; }

 private:
  static constexpr SaveField make(LoadStage stage, const char* key, Kind kind) {
    SaveField f;
    f.stage = stage, f.key = key, f.kind = kind;
    return f;
  }
};

template <class Owner>
using SaveTable = std::span<const SaveField<Owner>>;

// Every field of `table` into `out`, from `owner`.
template <class Owner>
void write_fields(ordered_json& out, const Owner& owner, SaveTable<Owner> table) {
  using F = SaveField<Owner>;
  // The accessors hand out references; here they are only read.
  Owner& o = const_cast<Owner&>(owner);
  for (const F& f : table) {
    switch (f.kind) {
      case F::Kind::whole:
        out[f.key] = f.whole_in(o);
        break;
      case F::Kind::real:
        out[f.key] = f.real_in(o);
        break;
      case F::Kind::flag:
        out[f.key] = owner.*f.flag_member;
        break;
      case F::Kind::text:
        out[f.key] = owner.*f.text_member;
        break;
      case F::Kind::custom:
        out[f.key] = f.write(owner);
        break;
      case F::Kind::elsewhere:
        break;
    }
  }
}

// The fields of `table` loaded at `stage`, from `file` into `owner`, in the table's order.
template <class Owner>
void read_fields(SaveReader& r, const ordered_json& file, Owner& owner, SaveTable<Owner> table,
                 LoadStage stage) {
  using F = SaveField<Owner>;
  for (const F& f : table) {
    if (f.stage != stage) continue;
    switch (f.kind) {
      case F::Kind::whole:
        f.whole_in(owner) = r.whole(file, f.key, f.whole_default, f.lo, f.hi);
        break;
      case F::Kind::real:
        f.real_in(owner) = r.real(file, f.key, f.real_default);
        break;
      case F::Kind::flag:
        owner.*f.flag_member = r.flag(file, f.key, f.flag_default);
        break;
      case F::Kind::text:
        owner.*f.text_member = r.text(file, f.key, f.text_default);
        break;
      case F::Kind::custom:
        f.read(owner, r, file, f.key);
        break;
      case F::Kind::elsewhere:
        break;
    }
  }
}

}  // namespace idle
