/*
 * Edits five parameter sets through a single group of four spin boxes. current_ points at the
 * working copy picked in the combo box, and each spin edit goes straight into it, so switching
 * kinds keeps earlier edits. show_current carries values the other way, with showing_ raised to
 * stop them from being written back. The combo entries, settings_sets and kRestored are matched by
 * index and must keep the same kind order.
 */
#include "dialogs/ifc_options.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/form_texts.h"
#include "dialogs/dialog_skin.h"
#include "ui/panels.h"

namespace {

// The design of one spin box. The rows of kSpins go by index with the pointer, name and field
// arrays in the constructor, so a new or moved row needs the same change in all of them.
struct Spin_Design {
  const char* label_key;
  int minimum, maximum, step;
  const char* hint_key;
};
constexpr Spin_Design kSpins[] = {
    {"lbl_circle_segments", 6, 72, 2, "geometry_hint_360"},
    {"lbl_trim_segments", 8, 32, 8, "geometry_hint_360"},
    {"lbl_revolve_segments", 12, 72, 12, "geometry_hint_360"},
    {"lbl_round_segments", 4, 8, 2, "geometry_hint_90"},
};

// What "restore defaults" gives: revolve 12 for the kinds after the first, unlike the settings'
// own start values of 36.
const Geometry_Create_Param kRestored[] = {
    {10, 32, 72, 4}, {12, 8, 12, 4}, {6, 8, 12, 4}, {16, 8, 12, 4}, {16, 8, 12, 4}};

}  // namespace

Tfrm_options::Tfrm_options(QWidget* owner, Ifc_Config& config)
    : TSizeForm(owner), config_(config) {
  setObjectName("frm_options");
  setWindowTitle(text_of("frm_options"));
  const auto sets = settings_sets(config);
  for (int i = 0; i < kinds; ++i) copies_[static_cast<size_t>(i)].assign(sets[static_cast<size_t>(i)]);
  current_ = &copies_[0];

  auto* fields = new Ost_Panel(this);
  fields->setObjectName("Ost_Panel1");
  auto* form = new QFormLayout(fields);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* type_label = new QLabel(text_of("lbl_elemnt_type"), fields);
  type_label->setObjectName("lbl_elemnt_type");
  QFont bold = type_label->font();
  bold.setBold(true);
  type_label->setFont(bold);
  cmb_element_type = new QComboBox(fields);
  cmb_element_type->setObjectName("cmb_element_type");
  cmb_element_type->setFixedWidth(145);
  for (const char* key : {"geometry_default_element", "geometry_distribution",
                          "geometry_reinforcing", "geometry_columns", "geometry_beams"}) {
    cmb_element_type->addItem(text_of(key));
  }
  form->addRow(type_label, cmb_element_type);

  QSpinBox** spins[] = {&edt_circle_segments, &edt_trim_segments, &edt_revolve_segments,
                        &edt_round_segments};
  const char* names[] = {"edt_circle_segments", "edt_trim_segments", "edt_revolve_segments",
                         "edt_round_segments"};
  for (size_t i = 0; i < 4; ++i) {
    const Spin_Design& design = kSpins[i];
    auto* spin = new QSpinBox(fields);
    spin->setObjectName(names[i]);
    spin->setRange(design.minimum, design.maximum);
    spin->setSingleStep(design.step);
    spin->setToolTip(text_of(design.hint_key));
    auto* label = new QLabel(text_of(design.label_key), fields);
    label->setObjectName(design.label_key);
    form->addRow(label, spin);
    *spins[i] = spin;
    // Connected only after setRange: a new box holds 0, so the range lifts it to its minimum and
    // emits valueChanged, which would overwrite the first kind's copy, for example its circle
    // segments with 6.
    connect(spin, &QSpinBox::valueChanged, this, [this, i](int value) {
      if (showing_) return;
      // Built anew on each change, because current_ moves when another kind is chosen.
      int32_t* fields_of_current[] = {&current_->circle_segments, &current_->trim_segments,
                                      &current_->revolve_segments, &current_->round_segments};
      *fields_of_current[i] = value;
    });
  }

  auto* line = new QFrame(this);
  line->setObjectName("pnl_bottom_line");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* buttons = new Ost_Panel(this);
  buttons->setObjectName("Ost_Panel2");
  buttons->setFixedHeight(37);
  auto* row = new QHBoxLayout(buttons);
  btn_restore_defaults = new QPushButton(text_of("btn_restore_defaults"), buttons);
  btn_restore_defaults->setObjectName("btn_restore_defaults");
  btn_ok = new QPushButton(text_of("warning.ok"), buttons);
  btn_ok->setObjectName("btn_ok");
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(text_of("warning.cancel"), buttons);
  btn_cancel->setObjectName("btn_cancel");
  row->addWidget(btn_restore_defaults);
  row->addStretch();
  row->addWidget(btn_ok);
  row->addWidget(btn_cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(fields, 1);
  layout->addWidget(line);
  layout->addWidget(buttons);

  // Connected after the items are added: the first addItem selects index 0, and a handler
  // connected by then would call show_current while the spin box pointers are still null.
  connect(cmb_element_type, &QComboBox::currentIndexChanged, this,
          &Tfrm_options::cmb_element_typeChange);
  connect(btn_restore_defaults, &QPushButton::clicked, this,
          &Tfrm_options::btn_restore_defaultsClick);
  connect(btn_ok, &QPushButton::clicked, this, [this] {
    btn_okClick();
    accept();
  });
  connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

  cmb_element_type->setCurrentIndex(0);
  // Index 0 is already current, so the line above emits no signal and the boxes have to be filled
  // here.
  show_current();
  resize(314, 209);
  set_min_size(314, 209);
}

// The pointers lead into `config` itself, so writing through them changes the settings directly.
std::array<Geometry_Create_Param*, Tfrm_options::kinds> Tfrm_options::settings_sets(
    Ifc_Config& config) const {
  return {&config.geometry_default_element, &config.geometry_distribution_element,
          &config.geometry_reinforcing_element, &config.geometry_column, &config.geometry_beam};
}

// A box clamps what it is given: a stored circle count of 100 shows as 72. As showing_ makes the
// change handler return early, the copy keeps 100 unless the user edits the box.
void Tfrm_options::show_current() {
  showing_ = true;
  edt_circle_segments->setValue(current_->circle_segments);
  edt_trim_segments->setValue(current_->trim_segments);
  edt_revolve_segments->setValue(current_->revolve_segments);
  edt_round_segments->setValue(current_->round_segments);
  showing_ = false;
}

void Tfrm_options::cmb_element_typeChange(int index) {
  // An index of -1, which a combo box reports without a selection, falls back to kind 0 here.
  current_ = &copies_[index >= 1 && index < kinds ? static_cast<size_t>(index) : 0];
  show_current();
}

void Tfrm_options::btn_restore_defaultsClick() {
  // Resets all five kinds, not only the one shown; the settings themselves stay as they are until
  // OK.
  for (size_t i = 0; i < kinds; ++i) copies_[i] = kRestored[i];
  show_current();
}

void Tfrm_options::btn_okClick() {
  const auto sets = settings_sets(config_);
  for (size_t i = 0; i < kinds; ++i) sets[i]->assign(&copies_[i]);
}

void Tfrm_options::showEvent(QShowEvent* event) {
  apply_form_skin(this);
  TSizeForm::showEvent(event);
}
