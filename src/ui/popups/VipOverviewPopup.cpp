/*
 * Lays out a hero's VIP standing and the benefits of each configured level. Everything is read
 * from the player and the VIP tables while the constructor runs, and nothing is connected to later
 * changes, so the popup shows the state at the moment it was opened. The level decides between two
 * layouts of the upper part; the benefit list and the hint below are the same for both.
 */
#include "ui/popups/VipOverviewPopup.h"

#include <QHBoxLayout>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/hero/VIPSystem.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PhraseText.h"

namespace idle::ui {

namespace {}  // namespace

VipOverviewPopup::VipOverviewPopup(Game& game, QWidget* host, double scale)
    : DimmingPopup(host, scale, 940) {
  setObjectName(QStringLiteral("VipOverviewPopup"));
  Scaler& sc = scaler();
  QVBoxLayout* v = panel_layout();
  title_ = make_label(sc, panel(), QStringLiteral("👑 VIP 会员权益"), 54, palette::GOLD, true);
  title_->setAlignment(Qt::AlignHCenter);
  v->addWidget(title_);

  const std::int64_t level = game.player.get_vip_level();
  const std::int64_t total = game.player.get_vip_total_recharge();
  // Any level outside 1 to 5, not just 0, takes the single grey line below. In that case recharge_
  // and next_ stay null and the total is not shown, so users of those two labels must test for
  // null.
  if (level >= 1 && level <= 5) {
    auto* row = new QHBoxLayout;
    current_ = new QLabel(panel());
    current_->setTextFormat(Qt::RichText);
    // The label is rich text to give its two parts different colours, so the level's name is
    // escaped, or a < or & in it would be read as markup. Passing both strings to one arg call
    // fills them in a single pass, which leaves a percent sign in the name alone.
    current_->setText(QStringLiteral("<span style=\"color:white\">当前等级：</span>"
                                     "<span style=\"color:%1\">%2</span>")
                          .arg(css_rgb(VIPSystem::get_vip_color(level)),
                               qs(VIPSystem::get_vip_label(level)).toHtmlEscaped()));
    sc.font(current_, 40, true);
    recharge_ =
        make_label(sc, panel(), qs(fmt::format("累计充值：{}元", total)), 40, palette::LIGHT_BLUE);
    recharge_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(current_);
    // The stretch factor gives the total all the spare width, and its right alignment then carries
    // it to the panel's edge.
    row->addWidget(recharge_, 1);
    v->addLayout(row);
    const NextVipInfo next = VIPSystem::get_next_vip_info(level);
    // next_ is set on both branches: a member below the top sees the next level and the total it
    // needs, one at the top a closing message instead.
    if (next.has_next)
      next_ = make_label(
          sc, panel(),
          qs(fmt::format("下一级：{}（需累计充值 {}元）", next.label, next.recharge_needed)), 36,
          palette::GREY);
    else
      next_ = make_label(sc, panel(), QStringLiteral("🎉 已达最高VIP等级！"), 36, palette::GOLD);
    v->addWidget(next_);
  } else {
    current_ = make_phrase_label(sc, panel(),
                                 QStringLiteral("当前：无VIP（累计充值达到30元即可成为VIP1）"), 36,
                                 palette::GREY);
    v->addWidget(current_);
  }

  auto* separator = new QFrame(panel());
  separator->setFrameShape(QFrame::HLine);
  separator->setStyleSheet(QStringLiteral("color: rgb(110, 110, 130);"));
  v->addWidget(separator);
  auto* heading = make_label(sc, panel(), QStringLiteral("📋 各等级权益"), 42, palette::GOLD, true);
  v->addWidget(heading);

  // The benefits form one label with a line per row of VIP_CONFIG, in table order, so a row added
  // to the table appears here without a change.
  QStringList lines;
  for (const VipRow& row : VIPSystem::VIP_CONFIG)
    lines << qs(VIPSystem::get_benefit_line(row.level));
  benefits_ = make_phrase_label(sc, panel(), lines.join(QLatin1Char('\n')), 32, {0.92, 0.92, 0.92});
  // Keeps the list at least 840 of the panel's 940 logical pixels wide; at scale 0.5 that is 420
  // px.
  sc.on_scale([this](double s) { benefits_->setMinimumWidth(int(840 * s)); });
  v->addWidget(benefits_);

  hint_ = make_phrase_label(sc, panel(), qs(VIPSystem::SPEND_HINT), 32, palette::LIGHT_BLUE);
  v->addSpacing(sc.px(10));
  v->addWidget(hint_);
  show();
  raise();
}

}  // namespace idle::ui
