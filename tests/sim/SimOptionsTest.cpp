// The idle-sim command line: every mistake is caught before the game starts.
#include <gtest/gtest.h>

#include "sim/SimOptions.h"

namespace idle {
namespace {

// The actions are given for seconds 30, 5 and 5, so the parser has to move the first one to the
// end.
TEST(SimOptions, ParsesAFullCommandLineAndOrdersActionsByTime) {
  const SimArgs r = parse_sim_args(
      {"--data-dir", "/tmp/x", "--seconds", "90.5", "--seed", "7", "--do", "30:challenge_boss",
       "--do", "5:decompose_quality:紫:on", "--do", "5:buy:强化石:3", "--trace", "--no-autosave"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.data_dir, "/tmp/x");
  EXPECT_DOUBLE_EQ(r.options.seconds, 90.5);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_TRUE(r.options.trace);
  EXPECT_FALSE(r.options.autosave);
  ASSERT_EQ(r.options.actions.size(), 3u);
  EXPECT_EQ(r.options.actions[0].name, "decompose_quality");  // ties keep the given order
  // What follows the time and the name is split at the colons and kept as text.
  EXPECT_EQ(r.options.actions[0].args, (std::vector<std::string>{"紫", "on"}));
  EXPECT_EQ(r.options.actions[1].name, "buy");
  EXPECT_EQ(r.options.actions[2].name, "challenge_boss");
  EXPECT_DOUBLE_EQ(r.options.actions[2].at, 30.0);
}

// Only the data folder is required; the other options fall back to the values checked here.
TEST(SimOptions, DefaultsAndHelp) {
  const SimArgs r = parse_sim_args({"--data-dir", "d"});
  ASSERT_TRUE(r.ok);
  EXPECT_DOUBLE_EQ(r.options.seconds, 60.0);
  EXPECT_EQ(r.options.seed, 1u);
  EXPECT_TRUE(r.options.autosave);
  // A negative value stands for "not asked for", which leaves 0 free as a real length; a typed
  // negative such as -5 is refused below.
  EXPECT_LT(r.options.offline, 0);  // no replay unless asked for
  EXPECT_FALSE(r.options.start_time);
  const SimArgs away = parse_sim_args({"--data-dir", "d", "--offline", "3600"});
  ASSERT_TRUE(away.ok) << away.error;
  EXPECT_DOUBLE_EQ(away.options.offline, 3600);
  // Help is recognised even without a data folder.
  EXPECT_TRUE(parse_sim_args({"--help"}).options.help);
  const std::string help = sim_help();
  // Walks the table of actions itself, so an action added there but absent from the help text
  // fails here.
  for (const auto& spec : sim_action_specs())
    EXPECT_NE(help.find(spec.name), std::string::npos) << spec.name;
}

// The first three rows lack a usable data folder. The others give one, so the refusal has to come
// from what follows it. Some sit just past a limit: 4294967296 is 2^32, one more than a 32-bit
// seed can hold, and 1e400 overflows a double. The last row joins two options that are refused
// together, since a replay and a chosen start time exclude each other.
TEST(SimOptions, RefusesBadInputWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--data-dir", "d", "--seconds", "abc"},
      {"--data-dir", "d", "--seconds", "-1"},
      {"--data-dir", "d", "--seconds", "1e400"},
      {"--data-dir", "d", "--seconds", "nan"},
      {"--data-dir", "d", "--seed", "-3"},
      {"--data-dir", "d", "--seed", "4294967296"},
      {"--data-dir", "d", "--do", "auto_on"},
      {"--data-dir", "d", "--do", "x:auto_on"},
      {"--data-dir", "d", "--do", "-1:auto_on"},
      {"--data-dir", "d", "--do", "1:fly"},
      {"--data-dir", "d", "--do", "1:auto_on:extra"},
      {"--data-dir", "d", "--do", "1:equip"},
      {"--data-dir", "d", "--do", "1:equip:-1"},
      {"--data-dir", "d", "--do", "1:enhance:1.5"},
      {"--data-dir", "d", "--do", "1:decompose_quality:神器:on"},
      {"--data-dir", "d", "--do", "1:decompose_quality:紫:maybe"},
      {"--data-dir", "d", "--do", "1:buy:强化石:0"},
      {"--data-dir", "d", "--do", "1:buy::1"},
      {"--data-dir", "d", "--do", "1:diamonds:99999999999999999999"},
      {"--data-dir", "d", "--frobnicate"},
      {"--data-dir", "d", "--offline", "-5"},
      {"--data-dir", "d", "--offline", "soon"},
      {"--data-dir", "d", "--start-time", "-1"},
      {"--data-dir", "d", "--offline", "60", "--start-time", "1800000000"},
  };
  for (const auto& args : bad) {
    const SimArgs r = parse_sim_args(args);
    // The rows have no names, so the joined arguments tell which one failed.
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_FALSE(r.ok) << line;
    // A refusal without a text would leave the user guessing, so ok being false is not enough.
    EXPECT_FALSE(r.error.empty()) << line;
  }
}

}  // namespace
}  // namespace idle
