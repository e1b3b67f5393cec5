#pragma once
// The library's common drawing kit on a canvas: fills and lines, gradients and glass fills,
// frames, glyphs, the tree lines and expand boxes of tree rows, marked-up and plain cell texts,
// and two keyboard helpers. Fills set the canvas's background colour to the colour used last.

#include <QPoint>

#include <string_view>

#include "ui/canvas.h"
#include "ui/colors.h"
#include "ui/utf_text.h"

class QWidget;
class Smp_Node;

// --- fills and lines
void fill_rect(Canvas& canvas, const Rect& rect, TColor color);
void fill_rect(Canvas& canvas, int left, int top, int right, int bottom, TColor color);
// Row y from x1 up to but not including x2 (either order of x1 and x2 fills the same span).
void h_line(Canvas& canvas, int x1, int y, int x2, TColor color);
// Column x from y1 up to but not including y2.
void v_line(Canvas& canvas, int x, int y1, int y2, TColor color);
// One-pixel frame: rows top and bottom-1, columns left and right-1.
void frame_rect(Canvas& canvas, const Rect& rect, TColor color);
// The class library's bevel: `width` nested one-pixel frames, top and left in top_left, bottom
// and right in bottom_right (the bottom-left and top-right corner pixels take bottom_right).
// The rectangle shrinks by the width.
void frame_3d(Canvas& canvas, Rect& rect, TColor top_left, TColor bottom_right, int width);

// Vertical gradient, colour1 at the top, in 15 bands of which 0-13 cover the rectangle, so the
// pure end colour never shows. Equal colours give a plain fill.
void gradient_fill_hdc(Canvas& canvas, const Rect& rect, TColor color1, TColor color2);
// Upper half [top, mid) from high to low, lower half [mid, bottom) from middle to low.
void glass_fill(Canvas& canvas, const Rect& rect, TColor high, TColor middle, TColor low);

// Raised: top row and left column HeaderBorderHi, bottom row and right column HeaderBorderLo.
// Flat: the bottom row (to right + 1) and the right column in LineColor.
void draw_3d_frame(Canvas& canvas, const Rect& rect, const Ost_Colors& colors, bool raised);
// A filled arrow head size/3 long and wide at (x2, y2) of the line from (x1, y1), in the brush.
void draw_arrow(Canvas& canvas, int x1, int y1, int x2, int y2, int size);
// A diamond around (cx, cy) with the pen and brush.
void draw_diamond(Canvas& canvas, int cx, int cy, int half_size);
// The small table symbol of a header menu button (shift 1 when pressed), in the pen.
void draw_columns_glyph(Canvas& canvas, const Rect& rect, int shift);
void draw_header_button(Canvas& canvas, const Rect& rect, bool pressed, const Ost_Colors& colors);

// --- tree rows
// 0 for a root-level node without visible children; else (level - root_level) * 10 + 16 with
// the sign, + 10 without.
int tree_node_indent(const Smp_Node* node, int root_level, bool with_sign);
// True when i - 18 < x < i, i being the indent with the sign; x relative to the cell's left.
bool hit_tree_sign(const Smp_Node* node, int root_level, int x);
// The 9 x 9 plus (collapsed) or minus (expanded) box at the rectangle's top-left corner.
void draw_tree_sign(Canvas& canvas, const Rect& rect, bool expanded);
// Dotted lines and the box of one row of a tree; next_node is the node of the following row
// (may be null), root the tree's root node. gray chooses the grey pen over the silver one.
void draw_tree_lines(Canvas& canvas, const Smp_Node* node, const Smp_Node* next_node,
                     const Rect& rect, const Smp_Node* root, bool single_root, int y_offset,
                     bool gray);

// Dotted pens of the library (every other pixel).
constexpr TColor dotted_silver = rgb(192, 192, 192);
constexpr TColor dotted_gray = rgb(128, 128, 128);
constexpr TColor dotted_orange = rgb(244, 164, 56);

// --- texts
// Plain text: draw_text with DT_NOPREFIX added. Marked text: DrawHTML; horizontal centring is
// done here by measuring first (DrawHTML itself only draws left-aligned).
int draw_utf_text(Canvas& canvas, const UTF_Text& text, Rect& rect, unsigned flags);
// A cell's text inside margin/2 left and right and 2 pixels top and bottom, with DT_EDITCONTROL;
// word-broken text with DT_VCENTER is centred here. Draws in `color`, background transparent.
// Returns draw_utf_text's result + 4.
int draw_cell_text(Canvas& canvas, int margin, TColor color, const Rect& rect,
                   std::u16string_view text, unsigned flags);

// --- keyboard
// Posts a key press and release of Qt key `key` with the modifiers to the widget and lets the
// application process them. Nothing without a widget.
void simulate_key_press(QWidget* control, int key, Qt::KeyboardModifiers modifiers);
// The Latin-1 character a Qt key stands for (letters upper case), else 0.
int key_to_char(int key);
