#pragma once
// The geometry options dialog: edits working copies of the five tessellation parameter sets of
// the settings (one per element kind) and writes them back only on OK.

#include <array>

#include "foundation/gui/size_form.h"
#include "foundation/ifc_config.h"

class QComboBox;
class QPushButton;
class QSpinBox;

class Tfrm_options : public TSizeForm {
 public:
  // The sets of `config` are copied; OK writes them back.
  Tfrm_options(QWidget* owner, Ifc_Config& config);

  // Kind index 1..4 selects that kind's copy, anything else kind 0.
  void cmb_element_typeChange(int index);
  // The dialog's defaults (revolve 12 for kinds 1..4 on purpose), then the current one shown.
  void btn_restore_defaultsClick();
  // Copies the working sets into the settings, in kind order.
  void btn_okClick();

  const Geometry_Create_Param& copy(int kind) const { return copies_[static_cast<size_t>(kind)]; }
  QComboBox* cmb_element_type = nullptr;
  QSpinBox* edt_circle_segments = nullptr;
  QSpinBox* edt_trim_segments = nullptr;
  QSpinBox* edt_revolve_segments = nullptr;
  QSpinBox* edt_round_segments = nullptr;
  QPushButton* btn_restore_defaults = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static constexpr int kinds = 5;
  std::array<Geometry_Create_Param*, kinds> settings_sets(Ifc_Config& config) const;
  void show_current();

  Ifc_Config& config_;
  std::array<Geometry_Create_Param, kinds> copies_;
  Geometry_Create_Param* current_ = nullptr;
  bool showing_ = false;
};
