/*
 * Signals from the core and clicks on buttons only mark a kind as asked for; nothing plays until
 * flush() runs at the end of the frame. There the limiter picks what is heard and the sink starts
 * it at the current volume. Preferences are read afresh in each flush, so a changed setting takes
 * effect at the next frame, and a change from audible to silent also cuts what is still playing.
 */
#include "ui/sound/SoundBoard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

#include "core/Game.h"
#include "ui/sound/QtSoundSink.h"

namespace idle::ui {

namespace {

// A kind whose file did not load has length 0 here, which the limiter takes as "never start".
std::array<double, SOUND_KIND_COUNT> lengths(const SoundLibrary& library) {
  std::array<double, SOUND_KIND_COUNT> s{};
  for (const SoundInfo& info : SOUNDS)
    s[std::size_t(sound_index(info.kind))] = library.seconds(info.kind);
  return s;
}

// Without a save folder the path is empty, and SoundPreferences then neither reads nor writes a
// file.
QString settings_file(const Game& game) {
  const std::string& dir = game.save.data_dir();
  return dir.empty() ? QString()
                     : QDir(QString::fromStdString(dir)).filePath(QStringLiteral("settings.ini"));
}

}  // namespace

// The window is the parent, so it deletes the board with its other children. The limiter is built
// from library_, which must stay declared before limiter_ in the class.
SoundBoard::SoundBoard(Game& game, QWidget& window)
    : QObject(&window),
      game_(game),
      window_(window),
      prefs_(settings_file(game)),
      library_(SoundLibrary::default_folder()),
      limiter_(lengths(library_)) {
  // of() finds the board by this name among the window's direct children; the two strings must
  // match.
  setObjectName(QStringLiteral("SoundBoard"));
  if (library_.loaded() == 0) game_.log("[SoundBoard] 未找到音效文件，静音运行");
  // Offscreen there is nobody to hear; elsewhere Qt is asked once, before the first frame,
  // whether any output exists. Without one nothing is made and nothing ever waits.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    game_.log("[SoundBoard] 无音频输出（offscreen），静音运行");
  } else if (!QtSoundSink::device_available()) {
    game_.log("[SoundBoard] 未找到音频设备，静音运行");
  } else if (library_.loaded() > 0) {
    sink_ = std::make_unique<QtSoundSink>(library_);
    output_ = "Qt Multimedia";
  }
  // Offscreen, no device and no loaded file all end here with output_ still "none". From now on
  // sink_ is never null, so flush() and stop_all() call it unchecked.
  if (!sink_) sink_ = std::make_unique<SilentSink>();
  connect_game();
  qApp->installEventFilter(this);
  // Buttons that already exist are hooked here, since their Polish event may have passed before
  // the filter was installed.
  for (QAbstractButton* b : window_.findChildren<QAbstractButton*>()) hook_button(b);
}

// Members go in reverse order of declaration: connections_ is last in the class and so goes first,
// before the sink and limiter its handlers lead to.
SoundBoard::~SoundBoard() = default;

SoundBoard* SoundBoard::of(const QWidget* w) {
  const QWidget* top = w ? w->window() : nullptr;
  return top ? top->findChild<SoundBoard*>(QStringLiteral("SoundBoard"), Qt::FindDirectChildrenOnly)
             : nullptr;
}

// The new sink has nothing playing, so the limiter forgets which kinds were busy. `sink` must not
// be null.
void SoundBoard::set_sink(std::unique_ptr<SoundSink> sink) {
  sink_ = std::move(sink);
  limiter_.stopped();
}

// The moments that have a sound, from the core's own notifications.
void SoundBoard::connect_game() {
  Game& g = game_;
  auto& c = connections_;
  c.emplace_back(g.battle.player_attacked.connect([this](std::int64_t damage, bool critical) {
    if (damage > 0) request(critical ? SoundKind::crit : SoundKind::hit);
  }));
  // The foe's blow that misses: the hero dodged it.
  c.emplace_back(g.battle.monster_attacked.connect([this](std::int64_t damage, bool) {
    if (damage == 0) request(SoundKind::dodge);
  }));
  c.emplace_back(g.battle.monster_died.connect([this] { request(SoundKind::kill); }));
  c.emplace_back(g.battle.player_died.connect([this] { request(SoundKind::hero_falls); }));
  c.emplace_back(g.player.level_up.connect([this](std::int64_t) { request(SoundKind::level_up); }));
  c.emplace_back(
      g.progress.boss_killed.connect([this](std::int64_t) { request(SoundKind::boss_won); }));
  // Only the step into the boss phase asks for a sound: idle to boss asks, a further change within
  // boss does not. The phase is remembered even when request() ignores the ask, so a boss fight
  // begun while inactive is not announced later.
  c.emplace_back(g.fight.changed.connect([this] {
    const FightPhase now = game_.fight.phase();
    if (now == FightPhase::boss && last_phase_ != FightPhase::boss)
      request(SoundKind::boss_appears);
    last_phase_ = now;
  }));
  c.emplace_back(
      g.statistics.pieces_dropped.connect([this](std::string_view quality, std::int64_t) {
        if (quality == "神器")
          request(SoundKind::drop_divine);
        else if (quality == "金")
          request(SoundKind::drop_gold);
        else if (quality == "红")
          request(SoundKind::drop_red);
      }));
  c.emplace_back(g.rebirth.rebirth_completed.connect([this] { request(SoundKind::rebirth); }));
  // SoundKind::achievement waits for the achievements: nothing announces one yet.
}

void SoundBoard::request(SoundKind kind) {
  // The replay of the time away is played before the main screen exists: nobody hears it.
  if (!active_ || game_.offline.replaying()) return;
  limiter_.request(kind);
}

// Volume 0 counts as silent. Background mute looks only at hidden and minimised, so a window that
// merely lies behind another still sounds.
bool SoundBoard::audible() const {
  if (!prefs_.enabled() || prefs_.volume() <= 0 || suspended_) return false;
  if (prefs_.background_mute() && (!window_.isVisible() || window_.isMinimized())) return false;
  return true;
}

void SoundBoard::on_frame() { flush(game_.scheduler.now()); }

void SoundBoard::flush(double now) {
  const bool now_audible = audible();
  // Only the frame in which sound is lost stops the sink; later silent frames just drop their
  // asks, so none of them burst out when sound returns.
  if (was_audible_ && !now_audible) stop_all();
  was_audible_ = now_audible;
  if (!now_audible) {
    limiter_.drop_requests();
    return;
  }
  // The sink takes 0 to 1: the default 60 becomes 0.6.
  const double volume = prefs_.volume() / 100.0;
  for (SoundKind kind : limiter_.take(now)) sink_->play(kind, volume);
}

// The limiter must hear of it too, or a kind cut short would count as playing until its full
// length had passed.
void SoundBoard::stop_all() {
  sink_->stop_all();
  limiter_.stopped();
}

void SoundBoard::set_enabled(bool on) {
  prefs_.set_enabled(on);
  Q_EMIT preferences_changed();
}

void SoundBoard::set_volume(int volume) {
  prefs_.set_volume(volume);
  Q_EMIT preferences_changed();
}

void SoundBoard::set_background_mute(bool on) {
  prefs_.set_background_mute(on);
  Q_EMIT preferences_changed();
}

void SoundBoard::toggle_mute() {
  const bool on = !prefs_.enabled();
  set_enabled(on);
  if (on)
    game_.toasts.show_info("🔊 音效已开启", "按 M 键静音");
  else
    game_.toasts.show_info("🔇 音效已关闭", "按 M 键恢复");
}

// Every button of the window sounds when it is pressed, by mouse or key alike: each is
// hooked when Qt first polishes it.
bool SoundBoard::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the application and sees the events of all its widgets, so the cheap type
  // test comes first. isAncestorOf() leaves out buttons of other top-level windows.
  if (event->type() == QEvent::Polish && watched->isWidgetType()) {
    if (auto* b = qobject_cast<QAbstractButton*>(watched); b && window_.isAncestorOf(b))
      hook_button(b);
  }
  return QObject::eventFilter(watched, event);
}

void SoundBoard::hook_button(QAbstractButton* button) {
  // The property marks a hooked button, so one met both in the constructor and at its Polish event
  // is connected once.
  if (button->property("idle_sound_hooked").toBool()) return;
  button->setProperty("idle_sound_hooked", true);
  connect(button, &QAbstractButton::clicked, this, [this] { request(SoundKind::button); });
}

}  // namespace idle::ui
