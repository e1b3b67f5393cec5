#pragma once
// The screen-tip records of the main window's and the compare window's ribbon items: most follow
// the rule (caption and title = the item's name, text = name + ".hint"), some have their own.

#include <string>
#include <vector>

#include "ui/ribbon/screen_tips.h"

class QObject;
class Ribbon;

struct Named_Tip {
  std::string item;
  ScreenTipKeys keys;
};

// The records in the order they are applied.
const std::vector<Named_Tip>& view_form_tip_records();
const std::vector<Named_Tip>& compare_form_tip_records();
const Named_Tip& tip_64bit_button();

// Applies the records to the ribbon's items by name (the shortcut only where an item has none);
// `btn_only_active`, when the window has it as a plain control, gets its record as a hint.
// Returns the names no item answered to.
std::vector<std::string> set_view_form_tips(Ribbon& ribbon, QObject* btn_only_active = nullptr);
std::vector<std::string> set_compare_form_tips(Ribbon& ribbon);
void set_64bit_button_tip(Ribbon& ribbon);
