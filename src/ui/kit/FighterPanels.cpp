/*
 * Draws hero, foe and pet as framed columns of labels and bars. Each panel creates its widgets
 * once, with starting texts, and its refresh copies the current values into them; nothing here
 * subscribes to changes, so a panel stays as it was until refresh is called. The hero and foe
 * panels read through references that must outlive them, while the pet panel is handed its data on
 * each call. Both fighters turn HP into a ratio that feeds the bar and the percentage under it.
 */
#include "ui/kit/FighterPanels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "core/feedback/DisplaySettings.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "platform/Numbers.h"

namespace idle::ui {

namespace {

constexpr int PICTURE = 300;  // logical size of a fighter's picture

const char* const VIP5_CYCLE[7] = {"#FF0000", "#FF7700", "#FFFF00", "#00FF00",
                                   "#0066FF", "#8B00FF", "#FF00FF"};

// Level 5 has no case because vip_name_html colours it character by character; level 0 and any
// other value give white.
Color vip_color(std::int64_t vip) {
  switch (vip) {
    case 1:
      return {0.4, 0.6, 1.0};
    case 2:
      return {0.7, 0.3, 1.0};
    case 3:
      return {1.0, 0.3, 0.3};
    case 4:
      return {1.0, 0.8, 0.0};
    default:
      return {1, 1, 1};
  }
}

QFrame* panel_frame(QFrame* f) {
  f->setObjectName(QStringLiteral("FighterPanel"));
  // The id selector limits the background to the frame, so the labels inside do not each paint it
  // again.
  f->setStyleSheet(
      QStringLiteral("#FighterPanel { background: rgba(8, 10, 20, 150); border-radius: 18px; }"));
  return f;
}

QLabel* picture_label(Scaler& scaler, QWidget* parent) {
  auto* l = new QLabel(parent);
  // Any pixmap is stretched to the square label, whatever its own size or proportions.
  l->setScaledContents(true);
  scaler.fixed(l, PICTURE, PICTURE);
  return l;
}

}  // namespace

HpBar::HpBar(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void HpBar::set_value(double value) {
  // Clamping keeps the fill inside the widget. An unchanged value returns early and saves a
  // repaint, which matters as refresh may run often.
  value = std::clamp(value, 0.0, 100.0);
  if (value == value_) return;
  value_ = value;
  update();
}

void HpBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r = rect();
  p.fillRect(r, QColor(40, 40, 48));
  // At a width of 200, a value of 25 fills 50 pixels.
  p.fillRect(QRectF(r.x(), r.y(), r.width() * value_ / 100.0, r.height()), fill_);
  p.setPen(QColor(0, 0, 0));
  // A one-pixel outline reaches one pixel past the rectangle's right and bottom edges, so both are
  // pulled in to stay visible.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// An empty name gives an empty string, on which HeroPanel::refresh relies. The name is escaped, so
// characters such as < appear as text instead of being read as markup.
QString vip_name_html(const std::string& name, std::int64_t vip_level) {
  const QString text = qs(name);
  if (text.isEmpty()) return {};
  if (vip_level != 5) {
    // Both values go in with a single arg call, so a name that itself contains %1 is not
    // substituted again.
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(to_qcolor(vip_color(vip_level)).name(), text.toHtmlEscaped());
  }
  QString html;
  int i = 0;
  // Walking code points instead of UTF-16 units keeps a character outside the basic plane, such as
  // an emoji, in one piece. Escaping comes after the split, so an entity like &amp; is never cut
  // into coloured parts.
  for (const char32_t cp : text.toUcs4()) {
    const QString ch = QString::fromUcs4(&cp, 1).toHtmlEscaped();
    // The cycle wraps after seven characters: the eighth, i = 7, is back at the first colour.
    html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(VIP5_CYCLE[i % 7], ch);
    ++i;
  }
  return html;
}

// Truncation means 0.999 reads 99%, so 100% appears only once the ratio really reaches 1.
QString percent_text(double ratio) {
  return QString::number(trunc_int(ratio * 100.0)) + QLatin1Char('%');
}

namespace {

// The column of a fighter's panel, its margins following the scale.
QVBoxLayout* panel_layout(QFrame* panel, Scaler& scaler) {
  auto* v = new QVBoxLayout(panel);
  scaler.on_scale([v](double s) {
    const int m = static_cast<int>(16 * s);
    v->setContentsMargins(m, m, m, m);
    v->setSpacing(static_cast<int>(8 * s));
  });
  return v;
}

// The red HP bar and its percentage under it.
void add_hp_row(QVBoxLayout* v, Scaler& scaler, QWidget* panel, HpBar*& bar, QLabel*& text) {
  bar = new HpBar(QColor(220, 40, 40), panel);
  HpBar* b = bar;
  // The bar is 14px high at a scale of 0.5 and never thinner than 2px, so it cannot vanish.
  scaler.on_scale([b](double s) { b->setFixedHeight(std::max(2, int(28 * s))); });
  v->addWidget(bar);
  text = make_label(scaler, panel, QStringLiteral("100%"), 32, {1, 1, 1});
  text->setAlignment(Qt::AlignHCenter);
  v->addWidget(text);
}

}  // namespace

// ---- hero ----

HeroPanel::HeroPanel(const PlayerData& hero, const DisplaySettings& display, Scaler& scaler,
                     QWidget* parent)
    : QFrame(parent), hero_(hero), display_(display) {
  panel_frame(this);
  auto* v = panel_layout(this, scaler);
  picture_ = picture_label(scaler, this);
  picture_->setPixmap(cached_picture(asset_path("assets/images/player.png")));
  v->addWidget(picture_, 0, Qt::AlignHCenter);

  name_ = new QLabel(this);
  // The text is HTML from the start, so the format is fixed instead of being left to Qt's
  // detection.
  name_->setTextFormat(Qt::RichText);
  scaler.font(name_, 44, true);
  name_->setAlignment(Qt::AlignHCenter);
  name_->setText(QStringLiteral("<span style=\"color:#ffffff\">勇者</span>"));
  v->addWidget(name_);

  // The two stretches spread the labels to the left, middle and right of one row.
  auto* row = new QHBoxLayout;
  rebirths_ = make_label(scaler, this, QStringLiteral("0转"), 34, {1, 0.6, 0.2}, true);
  level_ = make_label(scaler, this, QStringLiteral("Lv1"), 34, {1, 0.84, 0}, true);
  exp_ = make_label(scaler, this, QStringLiteral("0%"), 34, {0.6, 0.85, 1});
  row->addWidget(rebirths_);
  row->addStretch(1);
  row->addWidget(level_);
  row->addStretch(1);
  row->addWidget(exp_);
  v->addLayout(row);

  add_hp_row(v, scaler, this, hp_bar_, hp_text_);
  v->addStretch(1);
}

void HeroPanel::refresh() {
  const auto& pl = hero_;
  QString html = vip_name_html(pl.player_name(), pl.get_vip_level());
  // Comparing with the last HTML avoids parsing the same rich text again. name_html_ starts empty,
  // so while the player has no name the two are equal and the constructor's starting name stays.
  if (html != name_html_) {
    name_html_ = html;
    name_->setText(html);
  }
  set_text(rebirths_, qs(display_.num(pl.rebirth_count())) + QStringLiteral("转"));
  set_text(level_, QStringLiteral("Lv") + qs(display_.num(pl.level())));
  set_text(exp_, percent_text(pl.get_exp_progress()));
  // The guard avoids dividing by zero, and the casts keep the fraction: 45 of 60 HP gives 0.75, a
  // bar at 75 and the text 75%.
  const double ratio = pl.max_hp() > 0 ? double(pl.hp()) / double(pl.max_hp()) : 0.0;
  hp_bar_->set_value(ratio * 100.0);
  set_text(hp_text_, percent_text(ratio));
}

// ---- foe ----

FoePanel::FoePanel(const MonsterData& foe, const DisplaySettings& display, Scaler& scaler,
                   QWidget* parent)
    : QFrame(parent), foe_(foe), display_(display) {
  panel_frame(this);
  auto* v = panel_layout(this, scaler);
  picture_ = picture_label(scaler, this);
  v->addWidget(picture_, 0, Qt::AlignHCenter);

  auto* name_row = new QHBoxLayout;
  name_ = make_label(scaler, this, QStringLiteral("小怪"), 44, {1, 1, 1}, true);
  boss_tag_ = make_label(scaler, this, QStringLiteral("BOSS"), 30, {1, 0.84, 0}, true);
  scaler.on_scale([this](double s) {
    boss_tag_->setStyleSheet(QStringLiteral("border: %1px solid rgb(255,214,0); border-radius: "
                                            "%2px; padding: 0 %3px;")
                                 .arg(std::max(1, int(3 * s)))
                                 .arg(int(8 * s))
                                 .arg(int(8 * s)));
  });
  // Hidden until a refresh finds a boss.
  boss_tag_->hide();
  name_row->addStretch(1);
  name_row->addWidget(name_);
  name_row->addWidget(boss_tag_);
  name_row->addStretch(1);
  v->addLayout(name_row);

  level_ = make_label(scaler, this, QStringLiteral("Lv.1"), 34, {1, 0.84, 0}, true);
  level_->setAlignment(Qt::AlignHCenter);
  v->addWidget(level_);
  add_hp_row(v, scaler, this, hp_bar_, hp_text_);
  v->addStretch(1);
}

void FoePanel::refresh() {
  const auto& m = foe_;
  const bool boss = m.is_boss();
  // A missing picture keeps the one shown before.
  const QString path = asset_path(boss ? "assets/images/boss.png" : "assets/images/monster.png");
  // The path starts empty, so the first refresh tries to load a picture; later ones do so only
  // when the foe changes between boss and ordinary monster.
  if (path != picture_path_) {
    const QPixmap& pix = cached_picture(path);
    if (!pix.isNull()) {
      picture_->setPixmap(pix);
      // The path is recorded only after a successful load, so a failed picture is asked for again
      // at the next refresh.
      picture_path_ = path;
    }
  }
  set_text(name_, boss ? QStringLiteral("BOSS") : QStringLiteral("小怪"));
  set_label_color(name_, boss ? Color{1, 0.2, 0.2} : Color{1, 1, 1});
  // A hidden tag takes no room in the row, so the stretches centre the name alone.
  boss_tag_->setVisible(boss);
  set_text(level_, QStringLiteral("Lv.") + qs(display_.num(m.level())));
  const double ratio = m.max_hp() > 0 ? double(m.hp()) / double(m.max_hp()) : 0.0;
  hp_bar_->set_value(ratio * 100.0);
  set_text(hp_text_, percent_text(ratio));
}

// ---- pet ----

PetPanel::PetPanel(Scaler& scaler, QWidget* parent) : QFrame(parent) {
  panel_frame(this);
  auto* v = new QVBoxLayout(this);
  scaler.on_scale([v](double s) {
    const int m = static_cast<int>(12 * s);
    v->setContentsMargins(m, m, m, m);
    v->setSpacing(static_cast<int>(4 * s));
  });
  level_ = make_label(scaler, this, QStringLiteral("宠物 Lv.1"), 30, {1, 0.84, 0}, true);
  name_ = make_label(scaler, this, QString(), 30, {0.7, 0.3, 1.0}, true);
  exp_ = make_label(scaler, this, QStringLiteral("经验 0%"), 28, {0.6, 0.85, 1});
  v->addWidget(level_);
  v->addWidget(name_);
  v->addWidget(exp_);
}

void PetPanel::refresh(const PetLine* pet) {
  if (!pet) {
    set_text(level_, QStringLiteral("宠物 无"));
    set_text(name_, QString());
    set_text(exp_, QString());
    return;
  }
  // The number style comes with the pet's data because this panel holds no display settings.
  set_text(level_, QStringLiteral("宠物 Lv.") + qs(format_number(pet->level, pet->style)));
  // A pet without a name is shown under the generic word for pet.
  set_text(name_, pet->name.empty() ? QStringLiteral("宠物") : qs(pet->name));
  set_label_color(name_, pet->color);
  set_text(exp_, QStringLiteral("经验 ") + percent_text(pet->progress));
}

}  // namespace idle::ui
