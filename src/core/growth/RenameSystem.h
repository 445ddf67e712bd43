// Renaming the hero: the first rename is free, each later one costs 50 diamonds. The
// name and the flag live in PlayerData; the settings screen shows the button state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Color.h"

namespace idle {

class PlayerData;
class SaveSystem;
struct Feedback;

class RenameSystem {
 public:
  static constexpr std::int64_t RENAME_COST = 50;
  // Counted as a person sees characters (grapheme clusters): 8 Chinese characters, or 8
  // emoji however many code points each is written with.
  static constexpr std::size_t MAX_NAME_LENGTH = 8;

  RenameSystem(PlayerData& player, const Feedback& feedback, SaveSystem& save)
      : player_(player), feedback_(feedback), save_(save) {}

  std::int64_t get_rename_cost() const;
  bool perform_rename(std::string_view new_name);

  // The settings screen's rename button and input placeholder.
  struct ButtonState {
    std::string text;
    bool enabled = true;
    Color text_color;
    std::string placeholder;
  };
  ButtonState button_state() const;

  // The rename button of the settings screen: returns the status line and its colour.
  struct Status {
    bool ok = false;
    std::string text;
    Color color;
  };
  Status press_rename(std::string_view input_text);

 private:
  PlayerData& player_;
  const Feedback& feedback_;
  SaveSystem& save_;
};

}  // namespace idle
