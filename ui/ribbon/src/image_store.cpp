// The image store: lists filled with drawn pictograms, the pictures, the skin slot and the busy
// indicators' painter.

#include "ui/ribbon/image_store.h"

#include <QPainter>
#include <QWidget>

namespace store_pictures {
// The constructor runs one drawing function per image list over rising indexes, then fills the
// single pictures. progress_draw later takes its frames from the animation list filled there and
// advances a static counter on each paint, so an indicator's speed depends on how often indicators
// repaint.
QPixmap spinner_frame(int frame);
QPixmap digit(int value);
QPixmap colour_sample(int index);
QPixmap variant(int index);
QPixmap grid_command(int index);
QPixmap print_button(int index);
QPixmap info_mark(int index);
void fill_pictures(Tdlg_storage& store);
}  // namespace store_pictures

// Neither constructor nor destructor touches this pointer; whoever makes the store sets and clears
// it.
Tdlg_storage* dlg_storage = nullptr;

namespace {

template <typename Draw>
void fill(Image_List& list, int count, Draw draw) {
  for (int index = 0; index < count; ++index) list.add(draw(index));
}

}  // namespace

Tdlg_storage::Tdlg_storage() {
  using namespace store_pictures;
  fill(img_small, small_count, small_image_picture);
  fill(img_large, large_count, large_image_picture);
  fill(animation, animation_count, spinner_frame);
  fill(images_grid, 7, grid_command);
  fill(images_liczby, 7, digit);
  fill(images_colours, 11, colour_sample);
  fill(img_wariant, 5, variant);
  fill(img_print, 18, print_button);
  fill(img_info, 2, info_mark);
  fill_pictures(*this);
  set_alpha_blending(animation, false);
  set_alpha_blending(img_print, false);
  set_alpha_blending(img_info, false);
}

Tdlg_storage::~Tdlg_storage() = default;

// A skin already in the slot is deleted here, so pointers got earlier from skin() die with it.
void Tdlg_storage::set_skin(std::unique_ptr<QObject> skin) { skin_ = std::move(skin); }

void Tdlg_storage::progress_draw(QWidget* indicator, QPainter& painter) {
  if (!indicator) return;
  int width = indicator->width();
  int height = indicator->height();
  painter.fillRect(QRect(0, 0, width, height), indicator->palette().color(indicator->backgroundRole()));
  // set_animation_frame accepts any number, so one outside the list restarts at 0 before it is
  // used as an index.
  if (frame_ < 0 || frame_ >= animation.count()) frame_ = 0;
  // Integer division truncates toward zero, also for an indicator smaller than a frame.
  painter.drawPixmap((width - 32) / 2, (height - 32) / 2, animation.image(frame_));
  // Wraps at the end of the list: with 15 frames, 14 is followed by 0.
  frame_ = (frame_ + 1) % animation.count();
}
