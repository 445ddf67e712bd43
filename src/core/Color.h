// A colour as the game's rules name it: red, green, blue, each from 0 to 1.
#pragma once

namespace idle {

struct Color {
  double r = 1, g = 1, b = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace idle
