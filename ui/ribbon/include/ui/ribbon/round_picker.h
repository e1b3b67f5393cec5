#pragma once
// A ribbon gallery from which the user picks a rounding precision 0-6: seven digit pictures, the
// picked one and all below it selected.

#include <functional>
#include <vector>

#include "foundation/localisation.h"

class Image_List;
class Ribbon;

class Round_Picker {
 public:
  // Fills the drop-down gallery of `item`. An item whose drop-down is not a gallery keeps the
  // picker inert: its value can be set and read, nothing else happens.
  Round_Picker(Ribbon& ribbon, int item, const Image_List* digits, Strings& strings = global_strings());

  int value() const { return value_; }
  // Stores a different value and marks the selection; never fires OnChange.
  void set_value(int value);
  int gallery() const { return gallery_; }
  const std::vector<int>& items() const { return items_; }

  // After a user's pick (also of the value already set).
  std::function<void(Round_Picker& sender)> OnChange;

 private:
  void update_selection();
  void clicked(int entry);

  Ribbon& ribbon_;
  int gallery_ = 0;
  int group_ = 0;
  std::vector<int> items_;
  int value_ = 0;
};
