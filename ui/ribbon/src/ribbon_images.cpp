// The ribbon reads pictures from the program's image lists.

#include "ribbon_impl.h"

QPixmap image_list_pixmap(const Image_List*, int) { return {}; }
QSize image_list_size(const Image_List*) { return {16, 16}; }
