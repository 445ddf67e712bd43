// Unix time in seconds: the system's for the game, a fake one for tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace idle {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1970-01-01 UTC, with a fraction.
  virtual double now() const = 0;
  // Whole seconds, truncated.
  std::int64_t now_seconds() const { return static_cast<std::int64_t>(std::trunc(now())); }
};

class SystemClock : public Clock {
 public:
  double now() const override;
};

class FakeClock : public Clock {
 public:
  explicit FakeClock(double start = 1'800'000'000.0) : t_(start) {}
  double now() const override { return t_; }
  void set(double t) { t_ = t; }
  void advance(double dt) { t_ += dt; }

 private:
  double t_;
};

// Reads another clock: its base, or an override while one is set. Services hold it, so
// that the one who sets the override needs nobody's help to change every reader's time.
class ClockSwitch : public Clock {
 public:
  explicit ClockSwitch(Clock& base) : base_(&base) {}
  double now() const override { return current().now(); }
  void set_override(Clock* clock) { override_ = clock; }
  // The clock read now.
  Clock& current() const { return override_ != nullptr ? *override_ : *base_; }

 private:
  Clock* base_;
  Clock* override_ = nullptr;
};

// A Unix time through strftime's `pattern`, in the local time zone or in UTC.
std::string format_unix_time(std::int64_t unix_time, const char* pattern, bool local);

}  // namespace idle
