// The ribbon reads pictures from the program's image lists.

#include "ribbon_impl.h"
#include "ui/image_list.h"

QPixmap image_list_pixmap(const Image_List* list, int index) { return list ? list->image(index) : QPixmap(); }

QSize image_list_size(const Image_List* list) { return list ? QSize(list->width(), list->height()) : QSize(16, 16); }
