// The equipment qualities, lowest first: every list of quality names, their colours and
// their words is read from this one table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/Color.h"

namespace idle {

struct QualityConfig {
  std::string_view name;
  std::int64_t level;  // rank, lowest first
  double coefficient;  // multiplies the main attribute
  std::int64_t affix_count;
  Color color;
  std::int64_t stone;            // stones from decomposing one piece
  std::string_view rank_word;    // in a piece's description: "精良武器装备"
  std::string_view colour_word;  // in a decomposition line: "绿色装备 → 强化石 x3"
};

inline constexpr std::array<QualityConfig, 7> QUALITY_TABLE{{
    {"白", 1, 1.0, 0, {0.9, 0.9, 0.9}, 1, "普通", "白色"},
    {"绿", 2, 1.2, 1, {0.2, 0.9, 0.2}, 3, "精良", "绿色"},
    {"蓝", 3, 1.4, 2, {0.2, 0.5, 1.0}, 5, "稀有", "蓝色"},
    {"紫", 4, 1.7, 3, {0.7, 0.3, 1.0}, 10, "史诗", "紫色"},
    {"红", 5, 2.0, 4, {1.0, 0.2, 0.2}, 20, "传说", "红色"},
    {"金", 6, 2.5, 5, {1.0, 0.8, 0.0}, 50, "神话", "金色"},
    {"神器", 7, 3.0, 5, {1.0, 0.4, 0.8}, 100, "神器", "神器"},
}};

// "白" to "金": the qualities a drop may have, each with an automatic-decomposition toggle.
// The divine quality is last in the table and has none.
inline constexpr std::size_t ORDINARY_QUALITY_COUNT = 6;
inline constexpr std::span<const QualityConfig> ORDINARY_QUALITIES{QUALITY_TABLE.data(),
                                                                   ORDINARY_QUALITY_COUNT};

// The row of a quality name; nullptr for a name not in the table.
constexpr const QualityConfig* find_quality_row(std::string_view name) {
  for (const QualityConfig& q : QUALITY_TABLE)
    if (q.name == name) return &q;
  return nullptr;
}

}  // namespace idle
