#pragma once
// The program's image store: one instance, made at start-up before the main window and freed at
// exit, holding the image lists and pictures every window draws from, the skin (kept in an opaque
// slot so this room stays below the grids the skin walks), and the busy indicators' painter.
//
// All pictures are drawn by code when the store is made. Every index that a window names has a
// pictogram of its meaning; any other index is a neutral tile showing its number.

#include <QObject>
#include <QPixmap>

#include <memory>

#include "ui/image_list.h"

class QPainter;
class QWidget;

class Tdlg_storage {
 public:
  Tdlg_storage();
  ~Tdlg_storage();
  Tdlg_storage(const Tdlg_storage&) = delete;
  Tdlg_storage& operator=(const Tdlg_storage&) = delete;

  // Image counts of the lists.
  static constexpr int small_count = 318;
  static constexpr int large_count = 175;
  static constexpr int animation_count = 15;

  Image_List img_small{16, 16};     // ribbon items, buttons, menus; 53 is the tip-glyph background
  Image_List img_large{32, 32};     // large ribbon images
  Image_List animation{32, 32};     // busy-indicator frames
  Image_List images_grid{20, 20};   // the column grid's header-menu commands
  Image_List images_liczby{16, 16}; // digits 0-6 of the rounding picker
  Image_List images_colours{16, 16};
  Image_List img_wariant{16, 16};
  Image_List img_print{16, 16};     // print-preview buttons
  Image_List img_info{12, 12};      // information marks
  Image_List images_tree_multi{16, 16};
  Image_List images_btn_type{16, 16};

  // Pictures (drawn, hidden unless a window uses them).
  QPixmap status_left, status_center, status_left_red, status_center_red;
  QPixmap img_viewer1, img_viewer2, img_viewer3;
  QPixmap ico_simple, ico_multi;
  QPixmap img_back_blue, img_back_silver;
  QPixmap img_warning, image_info, image_logo, image_logo_quarrow;

  // The skin slot: the store owns what is put there and frees it at exit.
  void set_skin(std::unique_ptr<QObject> skin);
  QObject* skin() const { return skin_.get(); }

  // Paints a busy indicator: its client area in its background colour, then the next animation
  // frame centred ((w - 32) / 2, (h - 32) / 2, truncating). One frame counter serves every
  // indicator, so indicators painted in turn show successive frames.
  void progress_draw(QWidget* indicator, QPainter& painter);
  static int animation_frame() { return frame_; }
  static void set_animation_frame(int frame) { frame_ = frame; }

  // Kept for callers that switch alpha blending off: pixmaps carry alpha, so nothing changes.
  static void set_alpha_blending(Image_List&, bool) {}

 private:
  std::unique_ptr<QObject> skin_;
  static inline int frame_ = 0;
};

// The program's one store; null outside its lifetime.
extern Tdlg_storage* dlg_storage;

// Pictograms of the lists (also used to fill them): the image of `index` at `size` pixels, or a
// null pixmap outside the list.
QPixmap small_image_picture(int index);
QPixmap large_image_picture(int index);
