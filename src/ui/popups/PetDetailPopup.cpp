/*
 * Lays out a title, a column of lines and two buttons once, then fills them from a PetRecord. The
 * constructor creates empty labels and calls rebuild(), which can be called again with newer
 * values without making new widgets. lines_ is addressed by position, the head lines first and
 * then one per ATTR_LINES entry, so the constructor and rebuild() must agree on that order.
 * Neither button is connected here; the accessors hand them out for that.
 */
#include "ui/popups/PetDetailPopup.h"

#include <QHBoxLayout>

#include <fmt/format.h>

#include "core/growth/PetSystem.h"
#include "core/items/EquipmentData.h"
#include "ui/kit/Palette.h"

namespace idle::ui {

namespace {

// The ten attribute lines: caption, value, percent sign, colour.
struct AttrLine {
  const char* caption;
  // A pointer to member, so one loop in rebuild() can read a different field for each line.
  std::int64_t PetRecord::*value;
  // Only appends the sign; the value is not scaled, so 15 is written as 15%.
  bool percent;
  Color color;
};
// Table order is screen order. A new entry gets its label, colour and text from the loops below
// with no other change.
const AttrLine ATTR_LINES[] = {
    {"攻击", &PetRecord::atk, false, palette::ATK},
    {"防御", &PetRecord::def, false, palette::DEF},
    {"血量", &PetRecord::hp, false, palette::RED},
    {"命中", &PetRecord::hit, true, palette::TEMPER_GREEN},
    {"闪避", &PetRecord::dodge, true, palette::TEMPER_GREEN},
    {"减伤", &PetRecord::reduce, true, palette::TEMPER_GREEN},
    {"暴击", &PetRecord::crit, true, palette::GOLD},
    {"爆伤", &PetRecord::crit_dmg, true, palette::GOLD},
    {"攻速", &PetRecord::aspd, true, palette::PURPLE},
    {"经验倍率", &PetRecord::exp_rate, true, palette::PURPLE},
};
// Also the offset of the first attribute in lines_: attribute i sits at HEAD_LINES + i. The last
// head line, index 3, stays empty as a gap.
constexpr int HEAD_LINES = 4;  // quality, level, experience, the empty line

// Escapes the text, so a pet name holding < or & is not read as markup.
QString span(const std::string& text, const Color& c) {
  return QStringLiteral("<span style=\"color:%1\">%2</span>")
      .arg(css_rgb(c), qs(text).toHtmlEscaped());
}

// The title as rich text: a divine pet's name in the divine colour sequence.
QString title_html(const PetRecord& pet) {
  const Color color = PetSystem::get_pet_color(pet.quality);
  if (pet.quality != "神") return span(fmt::format("{}  【{}】", pet.name, pet.quality), color);
  QString html;
  for (const ColoredChar& c : EquipmentData::get_divine_gradient_text(pet.name))
    html += span(c.ch, c.color);
  return html + span("  【神】", color);
}

}  // namespace

PetDetailPopup::PetDetailPopup(QWidget* host, double scale, const PetRecord& pet, NumberStyle style)
    : DimmingPopup(host, scale, 760), pet_id_(pet.id), style_(style) {
  setObjectName(QStringLiteral("PetDetailPopup"));
  Scaler& sc = scaler();
  QVBoxLayout* v = panel_layout();
  title_ = new QLabel(panel());
  title_->setTextFormat(Qt::RichText);
  title_->setAlignment(Qt::AlignHCenter);
  sc.font(title_, 50, true);
  v->addWidget(title_);
  v->addSpacing(sc.px(10));
  // Makes 4 + 10 = 14 labels, empty until rebuild() fills them.
  for (int i = 0; i < HEAD_LINES + static_cast<int>(std::size(ATTR_LINES)); ++i) {
    auto* l = make_label(sc, panel(), QString(), 38);
    lines_.push_back(l);
    v->addWidget(l);
  }
  // The gap's label has no text, so a scaled minimum height gives it its size.
  QLabel* gap = lines_[HEAD_LINES - 1];
  sc.on_scale([gap](double s) { gap->setMinimumHeight(int(30 * s)); });
  // These colours do not depend on the pet and are set once; the quality line's does, so rebuild()
  // sets it.
  set_label_color(lines_[1], palette::LIGHT_BLUE);
  set_label_color(lines_[2], palette::LIGHT_BLUE);
  for (std::size_t i = 0; i < std::size(ATTR_LINES); ++i)
    set_label_color(lines_[HEAD_LINES + i], ATTR_LINES[i].color);

  button_ = new QPushButton(panel());
  // Enter goes to the equip button; releasing a pet is given no key.
  set_key_buttons(button_, nullptr);
  button_->setObjectName(QStringLiteral("Btn_PetAction"));
  release_ = new QPushButton(QStringLiteral("放生"), panel());
  release_->setObjectName(QStringLiteral("Btn_PetRelease"));
  for (QPushButton* b : {button_, release_}) {
    b->setFocusPolicy(Qt::NoFocus);
    sc.font(b, 42, true);
  }
  // arg() returns a new string, so one template serves both buttons. At s = 0.5 the radius is 8 px
  // and the minimum height 50.
  sc.on_scale([this](double s) {
    const QString style = QStringLiteral(
        "QPushButton { color: white; background: %1; border-radius: %2px; min-height: %3px; } "
        "QPushButton:pressed { background: %4; }");
    button_->setStyleSheet(
        style.arg("rgb(60,120,200)").arg(int(16 * s)).arg(int(100 * s)).arg("rgb(40,80,140)"));
    release_->setStyleSheet(
        style.arg("rgb(170,60,50)").arg(int(16 * s)).arg(int(100 * s)).arg("rgb(110,40,30)"));
  });
  auto* row = new QHBoxLayout;
  row->addWidget(button_, 2);
  row->addWidget(release_, 1);
  sc.on_scale([row](double s) { row->setSpacing(int(24 * s)); });
  v->addSpacing(sc.px(16));
  v->addLayout(row);
  // Filled before show(), so the popup does not appear with blank lines.
  rebuild(pet);
  show();
  raise();
}

void PetDetailPopup::rebuild(const PetRecord& pet) {
  const QString title = title_html(pet);
  // QLabel returns the HTML it was given, so comparing it with the new title tells whether
  // anything changed.
  if (title_->text() != title) title_->setText(title);
  set_text(lines_[0], qs(fmt::format("品级: {}", pet.quality)));
  set_label_color(lines_[0], PetSystem::get_pet_color(pet.quality));
  auto num = [this](std::int64_t n) { return format_number(n, style_); };
  set_text(lines_[1], qs("等级: " + num(pet.level)));
  set_text(lines_[2], qs(fmt::format("经验: {}/{}", num(pet.exp),
                                     num(PetSystem::get_pet_exp_needed(pet.level)))));
  for (std::size_t i = 0; i < std::size(ATTR_LINES); ++i) {
    const AttrLine& a = ATTR_LINES[i];
    set_text(lines_[HEAD_LINES + i],
             qs(fmt::format("{}: {}{}", a.caption, num(pet.*a.value), a.percent ? "%" : "")));
  }
  // The caption follows the pet's state, so after equipping, a rebuild turns the same button into
  // the one that takes the pet off.
  const QString action = pet.equipped ? QStringLiteral("卸下") : QStringLiteral("装备");
  if (button_->text() != action) button_->setText(action);
}

}  // namespace idle::ui
