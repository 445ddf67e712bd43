#include "platform/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace idle {
namespace {

TEST(Signal, SubscribersRunAtOnceInConnectOrder) {
  Signal<int, bool> s;
  std::vector<int> got;
  s.connect([&](int v, bool) { got.push_back(v); });
  s.connect([&](int v, bool crit) { got.push_back(crit ? -v : v * 10); });
  s.emit(3, true);
  EXPECT_EQ(got, (std::vector<int>{3, -3}));
}

TEST(Signal, DisconnectedSlotIsNotCalled) {
  Signal<> s;
  int calls = 0;
  Connection c = s.connect([&] { ++calls; });
  EXPECT_TRUE(c.connected());
  c.disconnect();
  EXPECT_FALSE(c.connected());
  s.emit();
  EXPECT_EQ(calls, 0);
  c.disconnect();  // twice is harmless
}

TEST(Signal, ScopedConnectionDropsWithItsOwner) {
  Signal<> s;
  int calls = 0;
  {
    ScopedConnection sc = s.connect([&] { ++calls; });
    s.emit();
  }
  s.emit();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.slot_count(), 0u);
}

TEST(Signal, ScopedConnectionOutlivingTheSignalIsHarmless) {
  ScopedConnection sc;
  {
    Signal<> s;
    sc = s.connect([] {});
  }
  EXPECT_FALSE(sc.connected());
}

TEST(Signal, ConnectDuringEmitWaitsForTheNextEmit) {
  Signal<> s;
  std::vector<char> got;
  s.connect([&] {
    got.push_back('a');
    if (got.size() == 1) s.connect([&] { got.push_back('b'); });
  });
  s.emit();
  EXPECT_EQ(got, (std::vector<char>{'a'}));
  s.emit();
  EXPECT_EQ(got, (std::vector<char>{'a', 'a', 'b'}));
}

TEST(Signal, DisconnectDuringEmitStopsLaterSlotsAtOnce) {
  Signal<> s;
  std::vector<char> got;
  Connection second;
  s.connect([&] {
    got.push_back('a');
    second.disconnect();
  });
  second = s.connect([&] { got.push_back('b'); });
  s.emit();
  EXPECT_EQ(got, (std::vector<char>{'a'}));
}

TEST(Signal, SlotMayDisconnectItselfAndEmitAgain) {
  Signal<int> s;
  std::vector<int> got;
  Connection self;
  self = s.connect([&](int v) {
    got.push_back(v);
    if (v == 1) {
      self.disconnect();
      s.emit(2);  // re-entrant emit sees the slot already gone
    }
  });
  s.connect([&](int v) { got.push_back(100 + v); });
  s.emit(1);
  EXPECT_EQ(got, (std::vector<int>{1, 102, 101}));
}

TEST(Signal, SubscriberMayDestroyTheSignalsOwner) {
  auto owner = std::make_unique<Signal<>>();
  int calls = 0;
  owner->connect([&] {
    ++calls;
    owner.reset();
  });
  owner->connect([&] { ++calls; });
  owner->emit();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(owner, nullptr);
}

}  // namespace
}  // namespace idle
