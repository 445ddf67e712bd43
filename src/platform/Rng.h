// Random numbers as the game's rules use them. Every roll draws exactly one number, so
// the same seed and the same inputs give the same run.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/Mt19937.h"

namespace idle {

class Rng {
 public:
  virtual ~Rng() = default;
  // A uniform 32-bit integer.
  virtual std::uint32_t next_u32() = 0;
  // A uniform real in [0, 1).
  virtual double next_real() = 0;
  // A uniform whole number in [a, b] (a when b < a).
  virtual std::int64_t range(std::int64_t a, std::int64_t b);

  // A chance of p percent: succeeds when a uniform real times 100 is below p.
  bool chance(double p_percent) { return next_real() * 100.0 < p_percent; }
  // A probability q: succeeds when a uniform real is below q.
  bool probability(double q) { return next_real() < q; }
  // A uniform choice among n (0 to n - 1); 0 when n < 1.
  std::int64_t choice(std::int64_t n) { return n < 1 ? 0 : range(0, n - 1); }
};

// The game's source: a seeded mt19937 (its draws are std::mt19937's).
class SeededRng : public Rng {
 public:
  explicit SeededRng(std::uint32_t seed) : engine_(seed) {}
  std::uint32_t next_u32() override { return engine_(); }
  double next_real() override { return next_u32() * (1.0 / 4294967296.0); }

 private:
  Mt19937 engine_;
};

// For tests: queued reals and whole numbers come first, then a seeded fallback.
class ScriptedRng : public Rng {
 public:
  explicit ScriptedRng(std::uint32_t fallback_seed = 1) : fallback_(fallback_seed) {}
  void push_real(double r) { reals_.push_back(r); }
  void push_int(std::int64_t v) { ints_.push_back(v); }
  void push_reals(std::initializer_list<double> rs) { reals_.insert(reals_.end(), rs); }
  std::size_t queued_reals() const { return reals_.size(); }
  std::size_t queued_ints() const { return ints_.size(); }
  // How many reals and whole numbers have been drawn so far.
  std::uint64_t reals_drawn() const { return reals_drawn_; }
  std::uint64_t ints_drawn() const { return ints_drawn_; }

  std::uint32_t next_u32() override { return fallback_.next_u32(); }
  double next_real() override;
  std::int64_t range(std::int64_t a, std::int64_t b) override;

 private:
  SeededRng fallback_;
  std::deque<double> reals_;
  std::deque<std::int64_t> ints_;
  std::uint64_t reals_drawn_ = 0;
  std::uint64_t ints_drawn_ = 0;
};

}  // namespace idle
