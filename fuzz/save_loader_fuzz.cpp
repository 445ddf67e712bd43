// Feeds arbitrary bytes to the save loader exactly as a file on disk would reach it: the
// guarded reader, then applying the object to a fresh game, a few frames of play, and a
// save of the result, which must read back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Game.h"
#include "core/save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  idle::ParsedSave parsed = idle::parse_save_text(text);
  if (!parsed.ok) return 0;

  idle::GameOptions o;
  o.seed = 1;
  o.clock = std::make_unique<idle::FakeClock>();
  o.echo_log = false;
  idle::Game game(std::move(o));
  game.save.apply_state(parsed.value);
  game.start();
  for (int i = 0; i < 3; ++i) game.scheduler.tick(1.0 / 60.0);

  const std::string out = idle::dump_sorted(game.save.collect_state());
  const idle::ParsedSave back = idle::parse_save_text(out);
  if (!back.ok) __builtin_trap();
  // What we write reads back as exactly the same text.
  if (idle::dump_sorted(back.value) != out) __builtin_trap();
  return 0;
}
