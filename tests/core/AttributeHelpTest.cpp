// Every attribute a screen lists has its one-sentence tooltip.
#include <gtest/gtest.h>

#include "core/growth/RebirthSystem.h"
#include "core/growth/RecycleSystem.h"
#include "core/growth/TemperSystem.h"
#include "core/hero/AttributeHelp.h"

namespace idle {
namespace {

TEST(AttributeHelp, EveryListedAttributeExplainsItself) {
  // Walks the systems' own tables, so a row added there without a tooltip fails here under its
  // key.
  for (const auto& row : RebirthSystem::REBIRTH_LIMITS)
    EXPECT_FALSE(attribute_help(row.key).empty()) << row.key;
  for (const auto& row : TemperSystem::TEMPER_CONFIG)
    EXPECT_FALSE(attribute_help(row.key).empty()) << row.key;
  for (const auto& row : RecycleSystem::RECYCLE_CONFIG)
    EXPECT_FALSE(attribute_help(row.key).empty()) << row.key;
  // The recycle variant shares the text of the plain attribute.
  EXPECT_EQ(attribute_help("recycle_dodge"), attribute_help("dodge"));
  // An unknown key gives an empty text, which is what the checks above rely on to notice a gap.
  EXPECT_TRUE(attribute_help("nonsense").empty());
}

}  // namespace
}  // namespace idle
