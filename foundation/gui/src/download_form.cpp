#include "foundation/gui/download_form.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

#include "foundation/gui/window_helpers.h"
#include "foundation/library_text.h"
#include "foundation/gui/qt_text.h"

namespace {

constexpr int kClientWidth = 407;
constexpr int kClientHeight = 208;
constexpr int kLibraryTextBreak = 34;

QFrame* lowered_line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(2);
  return line;
}

}  // namespace

Tforma::Tforma(QWidget* parent)
    : TSizeForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowStaysOnTopHint) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnl_txt = new QWidget(this);
  auto* top = new QHBoxLayout(pnl_txt);
  auto* texts = new QVBoxLayout();
  lbl_txt_top = new QLabel(QStringLiteral("Pobieranie pliku"), pnl_txt);
  label = new QLabel(pnl_txt);
  label_left = new QLabel(QStringLiteral("..."), pnl_txt);
  texts->addWidget(lbl_txt_top);
  texts->addWidget(label);
  texts->addWidget(label_left);
  image_logo = new QLabel(pnl_txt);
  top->addLayout(texts, 1);
  top->addWidget(image_logo, 0, Qt::AlignRight);
  layout->addWidget(pnl_txt);

  pnl_line2 = lowered_line(this);
  layout->addWidget(pnl_line2);

  pnl_id = new QWidget(this);
  auto* middle = new QVBoxLayout(pnl_id);
  label2 = new QLabel(pnl_id);
  pb = new QProgressBar(pnl_id);
  pb->setTextVisible(false);
  label_left2 = new QLabel(QStringLiteral("..."), pnl_id);
  middle->addWidget(label2);
  middle->addWidget(pb);
  middle->addWidget(label_left2);
  layout->addWidget(pnl_id, 1);

  pnl_line1 = lowered_line(this);
  layout->addWidget(pnl_line1);

  pnl_btns = new QWidget(this);
  auto* buttons = new QHBoxLayout(pnl_btns);
  btn_break = new QPushButton(QStringLiteral("Przerwij"), pnl_btns);
  buttons->addStretch(1);
  buttons->addWidget(btn_break);
  layout->addWidget(pnl_btns);
  QObject::connect(btn_break, &QPushButton::clicked, this, [this] { btn_break_click(); });

  resize(kClientWidth, kClientHeight);
  move(center_x(kClientWidth), center_y(kClientHeight));
}

void Tforma::btn_break_click() { break_pressed_ = true; }

void Tforma::apply_style() {
  TSizeForm::apply_style();
  pnl_txt->setAutoFillBackground(true);
  QPalette white = pnl_txt->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnl_txt->setPalette(white);
  QFont bold = lbl_txt_top->font();
  bold.setBold(true);
  lbl_txt_top->setFont(bold);
}

void Tforma::showEvent(QShowEvent* event) {
  btn_break->setText(to_qstring(library_text(kLibraryTextBreak)));
  const QSize picture = image_logo->pixmap().size();
  pnl_txt->setMinimumSize(picture.width(), picture.height());
  TSizeForm::showEvent(event);
}

// Escape in a progress window means the same as the break button.
void Tforma::reject() { btn_break_click(); }
