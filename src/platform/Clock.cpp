/*
 * Reads the system's wall clock and formats Unix times through the C library's calendar functions.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace idle {

double SystemClock::now() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string format_unix_time(std::int64_t unix_time, const char* pattern, bool local) {
  const std::time_t tt = static_cast<std::time_t>(unix_time);
  std::tm tm{};
  if (local) {
    localtime_r(&tt, &tm);
  } else {
    gmtime_r(&tt, &tm);
  }
  char buf[64];
  // strftime returns 0 when the text needs more than 63 characters, so the result is then empty.
  const std::size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
  return std::string(buf, n);
}

}  // namespace idle
