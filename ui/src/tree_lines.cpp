/*
 * Computes the indent of tree rows and paints their signs and dotted connecting lines, one row at
 * a time. tree_node_indent sets the geometry that hit_tree_sign and draw_tree_lines share, at 10
 * pixels a level. Since each row draws just its own piece, draw_tree_lines looks at the next row's
 * node and at the ancestors to decide which vertical lines go on.
 */
#include <QString>

#include "foundation/smp_tree.h"
#include "ui/drawing.h"

namespace {

bool has_visible_children(const Smp_Node* node) {
  return node->first_child() != nullptr && !node->is_children_hidden();
}

constexpr TColor sign_frame = rgb(192, 192, 192);
constexpr TColor sign_stroke = rgb(128, 128, 128);

// Dotted line from (x1, y1) to (x2, y2), the end pixel left out.
void dotted(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.move_to(x1, y1);
  canvas.line_to(x2, y2);
}

}  // namespace

// Level 2 under a root at level 0 gives 36 with the sign and 30 without. A childless node at root
// level gets 0.
int tree_node_indent(const Smp_Node* node, int root_level, bool with_sign) {
  if (node == nullptr) return 0;
  if (node->level() == root_level && !has_visible_children(node)) return 0;
  return (node->level() - root_level) * 10 + (with_sign ? 16 : 10);
}

// For an indent of 36 this accepts 19 to 35, the nine-pixel sign at 23 to 31 plus four pixels on
// either side. Whether the node has children is not checked.
bool hit_tree_sign(const Smp_Node* node, int root_level, int x) {
  const int i = tree_node_indent(node, root_level, true);
  return i - 18 < x && x < i;
}

void draw_tree_sign(Canvas& canvas, const Rect& rect, bool expanded) {
  const int x = rect.left;
  const int y = rect.top;
  canvas.fill_rect({x, y, x + 9, y + 9}, clWhite);
  frame_rect(canvas, {x, y, x + 9, y + 9}, sign_frame);
  h_line(canvas, x + 2, y + 4, x + 7, sign_stroke);
  // The upright stroke turns the minus into a plus.
  if (!expanded) v_line(canvas, x + 4, y + 2, y + 7, sign_stroke);
}

void draw_tree_lines(Canvas& canvas, const Smp_Node* node, const Smp_Node* next_node,
                     const Rect& rect, const Smp_Node* root, bool single_root, int y_offset,
                     bool gray) {
  if (node == nullptr) return;
  const int root_level = root != nullptr ? root->level() : 0;
  const bool skip = single_root && node == root;
  const int h = canvas.text_height(QStringLiteral("Wy"));
  const int mid = rect.top + y_offset + h / 2 + 2;
  const int x = rect.left + tree_node_indent(node, root_level, false);
  const int top = rect.top;
  const int bottom = rect.bottom;
  const Smp_Node* parent = node->get_parent();
  const bool below_root = !skip && node->level() > root_level;

  const Canvas_Pen before = canvas.pen();
  canvas.set_pen({gray ? dotted_gray : dotted_silver, 1, Pen_Style::dot});
  if (!has_visible_children(node)) {
    if (below_root) {
      dotted(canvas, x + 6, mid, x - 13, mid);
      const bool more_below = parent == nullptr ||
                              (node != parent->last_child() && next_node != nullptr &&
                               next_node->get_parent() == parent);
      if (more_below) {
        dotted(canvas, x - 13, top, x - 13, bottom);
      } else {
        dotted(canvas, x - 13, mid, x - 13, top - 1);
      }
    }
  } else {
    draw_tree_sign(canvas, {x - 7, mid - 4, x + 2, mid + 5}, node->is_expanded());
    dotted(canvas, x + 7, mid, x + 1, mid);
    if (parent != nullptr && below_root) {
      dotted(canvas, x - 9, mid, x - 13, mid);
      if (node == parent->last_child()) {
        // Continues from (x - 13, mid), where the line above ended, so nothing may move the pen in
        // between.
        canvas.line_to(x - 13, top - 1);
      } else {
        dotted(canvas, x - 13, top, x - 13, bottom);
      }
    }
    // Starts the children's line under the sign; x - 3 here equals x - 13 one level deeper, so the
    // pieces join.
    if (node->is_expanded() && next_node != nullptr && next_node->get_parent() == node) {
      dotted(canvas, x - 3, mid + 5, x - 3, bottom);
    }
  }
  // The lines of ancestors that have more children below this row.
  int k = 2;
  const Smp_Node* child = parent;
  const Smp_Node* ancestor = child != nullptr ? child->get_parent() : nullptr;
  while (ancestor != nullptr && ancestor->level() >= root_level) {
    // At k = 2 this is x - 23, the parent's own x - 13 seen from one level deeper; each step up
    // moves 10 further left.
    if (child != ancestor->last_child()) dotted(canvas, x - 3 - 10 * k, top, x - 3 - 10 * k, bottom);
    ++k;
    child = ancestor;
    ancestor = ancestor->get_parent();
  }
  canvas.set_pen(before);
}
