// The 32-bit Mersenne Twister, drawing from a seed exactly the numbers std::mt19937 draws.
//
// It exists for speed alone. The standard library's refill of the 624-word state picks the
// twist constant with a branch on each word's lowest bit, which is random, so about half of
// those branches are mispredicted: a refill then costs several thousand cycles, the largest
// single cost of a kill. Here the constant is selected with a mask, and the state is kept in
// 32-bit words (the standard engine keeps 64-bit ones), so the refill runs straight through.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace idle {

class Mt19937 {
 public:
  static constexpr std::uint32_t default_seed = 5489u;

  explicit Mt19937(std::uint32_t seed = default_seed) {
    state_[0] = seed;
    for (std::uint32_t i = 1; i < N; ++i)
      state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    index_ = N;
  }

  std::uint32_t operator()() {
    if (index_ >= N) refill();
    std::uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }

 private:
  static constexpr std::uint32_t N = 624;
  static constexpr std::uint32_t M = 397;

  // The upper bit of one word and the lower 31 of the next, shifted, and the twist constant
  // when the lowest of them is set.
  static std::uint32_t twist(std::uint32_t upper, std::uint32_t lower) {
    const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
    return (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
  }

  void refill() {
    std::uint32_t k = 0;
    for (; k < N - M; ++k) state_[k] = state_[k + M] ^ twist(state_[k], state_[k + 1]);
    for (; k < N - 1; ++k) state_[k] = state_[k + M - N] ^ twist(state_[k], state_[k + 1]);
    state_[N - 1] = state_[M - 1] ^ twist(state_[N - 1], state_[0]);
    index_ = 0;
  }

  std::array<std::uint32_t, N> state_;
  std::size_t index_;
};

}  // namespace idle
