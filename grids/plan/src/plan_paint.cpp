// How the plan draws itself: the whole picture is composed in an off-screen image and copied to
// the window; feedback of a running drag is drawn over the copy, on the window only.

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "foundation/smp_tree.h"
#include "grids_plan/plan.h"
#include "grids_plan/plan_calendar.h"
#include "ui/draw_text.h"
#include "ui/drawing.h"
#include "ui/image_list.h"

namespace Ost {

namespace {

// Restricts drawing to a rectangle for its lifetime.
class TClipRect {
 public:
  TClipRect(Canvas& canvas, const Rect& r) : canvas_(canvas) {
    // The state is saved before the clip is set, so the restore in the destructor takes the clip
    // away again. Nested clips must end in reverse order, which scoped objects do by themselves.
    canvas_.save();
    canvas_.clip_to(r);
  }
  ~TClipRect() { canvas_.restore(); }

 private:
  Canvas& canvas_;
};

void line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.move_to(x1, y1);
  c.line_to(x2, y2);
}

void hatch(Canvas& c, const Rect& r, TColor color, Qt::BrushStyle style, bool opaque, TColor back) {
  QPainter& p = c.painter();
  p.save();
  // back is read only when opaque is set. paint_works passes false, so the bar is not painted over
  // before the hatch goes on.
  if (opaque) p.fillRect(r.to_qrect(), to_qcolor(back));
  p.fillRect(r.to_qrect(), QBrush(to_qcolor(color), style));
  p.restore();
}

}  // namespace

void TPlan::paintEvent(QPaintEvent* event) {
  // Without a repaint request the existing image is copied again, so a change of state shows only
  // after needs_repaint_ is set or while the running drag repaints everything.
  if (drag_handler(drag_).repaints_all || needs_repaint_) {
    // Cleared before painting, so that a request made during full_paint, for example by a cell
    // handler, survives until the next paint event.
    needs_repaint_ = false;
    full_paint();
  }
  QPainter p(this);
  // The one-pixel frame around the client area.
  p.setPen(to_qcolor(colors_->BorderLo()));
  p.drawLine(0, 0, width() - 1, 0);
  p.drawLine(0, 0, 0, height() - 1);
  p.setPen(to_qcolor(colors_->BorderHi()));
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  // The frame takes one pixel on each side, so client coordinates start at (1, 1) of the widget. A
  // dirty corner at widget (10, 10) becomes (9, 9), is read from the image there and lands at (10,
  // 10) again. The intersection keeps the copy off the frame.
  p.translate(1, 1);
  const QRect dirty = event->rect().translated(-1, -1) & QRect(0, 0, client_width_, client_height_);
  p.drawImage(dirty.topLeft(), buffer_, dirty);
  // The overlay uses the translated painter, so it shares the coordinates of the image. As it
  // never enters buffer_, the next copy wipes it without a full repaint.
  if (drag_handler(drag_).overlay != nullptr) {
    p.setClipRect(QRect(0, 0, client_width_, client_height_));
    Canvas c(p);
    paint_drag_overlay(c);
  }
}

void TPlan::full_paint() {
  // While painting is suspended or there is no image, the old content of buffer_ stays as it is.
  if (painting_suspended_ || buffer_.isNull()) return;
  QPainter painter(&buffer_);
  Canvas c(painter);
  c.set_font(font());
  paint_headers(c);
  for_each_shown_row([&](TRow& row) { paint_row_cells(c, row); });
  int chart_bottom = client_height_;
  // rows_.last is one past the last shown row. When it equals the count, no further row follows
  // and the rest below must be cleared. Without rows and with a header of 40 pixels, below is 40
  // and the chart ends at 39.
  if (rows_.count() == rows_.last) {
    const int below = rows_.count() > 0 ? rows_.at(rows_.count() - 1)->top() + rows_.row_height
                                        : columns_.header_height;
    fill_rect(c, {0, below, client_width_, client_height_}, clWhite);
    chart_bottom = below - 1;
  }
  if (columns_.total < client_width_) {
    {
      // This clip includes the header, because the day scale is drawn there. The inner block ends
      // it before the next clip is set.
      TClipRect clip(c, {columns_.total, 0, client_width_, client_height_});
      paint_chart_background(c, chart_bottom);
    }
    // The header is now left out, so bars and links cannot run over the day scale. What is drawn
    // later lies on top: works, pin, links, then the handles of the selected work.
    TClipRect clip(c, {columns_.total, columns_.header_height, client_width_, client_height_});
    if ((options_ & opDrawWorks) != 0) for_each_shown_row([&](TRow& row) { paint_works(c, row); });
    paint_pin(c);
    if ((options_ & opDrawLinks) != 0) paint_links(c);
    paint_handles(c);
  }
}

void TPlan::paint_headers(Canvas& c) {
  bool first = true;
  for (int i = 0; i < columns_.count(); ++i) {
    TColumn* col = columns_.at(i);
    if (!col->Visible()) continue;
    Rect r{col->left, 0, col->left + col->Width(), columns_.header_height};
    if (first) {
      // The button takes its width from the first visible column, so its rectangle is stored anew
      // here whenever columns are hidden, moved or scrolled and the plan is painted.
      chooser_rect_ = {r.left, 0, r.left + chooser_width_, columns_.header_height};
      draw_header_button(c, chooser_rect_, chooser_down_, *colors_);
      r.left += chooser_width_;
      first = false;
    }
    draw_3d_frame(c, r, *colors_, true);
    r = r.shrunk(1, 1);
    gradient_fill_hdc(c, r, header_top_color_, header_bottom_color_);
    r = r.shrunk(1, 1);
    c.set_back_mode(Back_Mode::transparent);
    draw_cell_text(c, 0, clBlack, r, col->Caption(), DT_CENTER | DT_VCENTER | DT_WORDBREAK);
  }
}

void TPlan::paint_row_cells(Canvas& c, TRow& row) {
  // One cell object serves the whole row; set_column prepares it for each visible column before
  // the handler sees it.
  TCell cell(&row, nullptr);
  const int root_level = root_ != nullptr ? root_->level() : 0;
  for (int i = 0; i < columns_.count(); ++i) {
    TColumn* col = columns_.at(i);
    if (!col->Visible()) continue;
    cell.set_column(col, col->Editor != etNone ? clWhite : colors_->Background());
    // The flags are set before OnCellSetData runs, so the handler can see them and change them.
    // All drawing decisions below read the cell only after that call.
    if (&row == current_row_) {
      cell.parts |= cell_current_row;
      if (col == current_column_) cell.parts |= cell_focused;
    }
    if (OnCellSetData) OnCellSetData(this, cell);
    Rect r = cell.rect;
    // Only a cell still white after the handler gets the disabled look; another color chosen by
    // the handler is kept.
    if (cell.disabled() && cell.back_color == clWhite) cell.back_color = colors_->Background();
    // The rectangle shrinks by the frame edges so that background and text do not cover them:
    // right and bottom for every framed cell, left and top only with the header look.
    if ((cell.parts & cell_frame) != 0) {
      draw_3d_frame(c, r, *colors_, (cell.parts & cell_header_look) != 0);
      r.right -= 1;
      r.bottom -= 1;
      if ((cell.parts & cell_header_look) != 0) {
        r.left += 1;
        r.top += 1;
      }
    }
    // The order of the tests sets the priority: header look, focus, current row, plain color.
    // Focus must come before current row, because a focused cell normally carries both flags.
    if ((cell.parts & cell_background) != 0) {
      if ((cell.parts & cell_header_look) != 0) {
        gradient_fill_hdc(c, r, header_top_color_, header_bottom_color_);
      } else if ((cell.parts & cell_focused) != 0) {
        glass_fill(c, r, colors_->FocusGradientHi(), colors_->FocusGradientMid(),
                   colors_->FocusGradientLo());
      } else if ((cell.parts & cell_current_row) != 0) {
        glass_fill(c, r, mix_colors(cell.back_color, colors_->SelGradientHi(), 0),
                   mix_colors(cell.back_color, colors_->SelGradientMid(), 0),
                   mix_colors(cell.back_color, colors_->SelGradientLo(), 0));
      } else {
        fill_rect(c, r, cell.back_color);
      }
    }
    // Runs after the built-in fill and before the text, so the handler may paint over the one and
    // under the other.
    if ((cell.parts & cell_owner_background) != 0 && OnDrawBackground) OnDrawBackground(this, c, r, cell);
    // A cell without cell_text ends here, which also drops its tree lines and its check image.
    if ((cell.parts & cell_text) == 0) continue;
    if (col->DrawTree && row.node != nullptr) {
      // The row below is passed along for the lines; it is null after the last row. The text then
      // starts to the right of the tree, with levels counted from root_ when there is one.
      const TRow* next = rows_.at(row.index + 1);
      draw_tree_lines(c, row.node, next != nullptr ? next->node : nullptr, r, root_, false,
                      rows_.inset, false);
      r.left += tree_node_indent(row.node, root_level, true);
    }
    r.top += rows_.inset;
    // The font is built from the widget font for each cell and put back after the text, so no
    // style leaks into the next cell or its tree lines.
    QFont f = font();
    f.setBold((cell.font_style & style_bold) != 0);
    f.setItalic((cell.font_style & style_italic) != 0);
    f.setUnderline((cell.font_style & style_underline) != 0);
    f.setStrikeOut((cell.font_style & style_strike_out) != 0);
    c.set_font(f);
    c.set_back_mode(Back_Mode::transparent);
    draw_cell_text(c, 6, (cell.parts & cell_focused) != 0 ? clBlack : cell.text_color, r, cell.text,
                   cell.text_format);
    c.set_font(font());
    if (images_ != nullptr && col->Editor == etBool) {
      // The image is centered across r, which already lacks the tree indent, but down the full
      // cell.rect, because r.top was moved by the inset.
      const int index = cell.bool_value ? image_indexes_[2] : image_indexes_[3];
      images_->draw(c, (r.left + r.right - images_->width()) / 2,
                    (cell.rect.top + cell.rect.bottom - images_->height()) / 2, index,
                    !cell.disabled());
    }
  }
}

void TPlan::paint_chart_background(Canvas& c, int bottom) {
  const int left = columns_.total;
  // A strip of days_.offset pixels separates the columns from the first day; the separator takes
  // its last pixel.
  fill_rect(c, {left, 0, left + days_.offset, bottom}, clWhite);
  v_line(c, left + days_.offset - 1, 0, bottom, separator_color_);
  paint_day_scale(c, bottom);
  // bottom differs from client_height_ when full_paint found the end of the rows; only then does
  // the chart need a closing line.
  if (bottom != client_height_) h_line(c, left, bottom, client_width_, line_color_);
  if (current_row_ != nullptr && current_row_->is_shown()) {
    const TColor dark = shift_color(line_color_, -30);
    // The upper line lies on the last pixel of the row above. With top 100 and a row height of 20
    // the lines are at 99 and 119.
    h_line(c, left, current_row_->top() - 1, client_width_, dark);
    h_line(c, left, current_row_->top() + rows_.row_height - 1, client_width_, dark);
  }
  // Drawn after the day scale, because the bubble covers the week label in the upper half of the
  // header.
  if (days_.scale == 1 && drag_ == Plan_Drag::day_hover) paint_hover_bubble(c);
  const int middle = columns_.header_height / 2;
  for (const auto& label : date_labels_) {
    const int day = static_cast<int>(label.date - start_date_);
    if (day < days_.first || day > days_.last) continue;
    const int x = day_x(day);
    // The line is three pixels wide and starts inside the circle, which is drawn afterwards and
    // hides the joint. With middle at 20 the line starts at 23, while the circle begins at 16 and
    // is ten high.
    fill_rect(c, {x - 1, middle + 3, x + 2, bottom}, label.color);
    c.set_brush_color(label.color);
    c.set_pen({shift_color(label.color, -30), 1, Pen_Style::solid});
    c.painter().save();
    c.painter().setBrush(to_qcolor(label.color));
    c.painter().setPen(to_qcolor(shift_color(label.color, -30)));
    c.painter().drawEllipse(QRect(x - 5, middle - 4, 10, 10));
    c.painter().restore();
  }
}

void TPlan::paint_day_scale(Canvas& c, int bottom) {
  const int left = columns_.total + days_.offset;
  const int half = columns_.header_height / 2;
  const int dw = std::max(1, days_.day_width);
  c.set_back_mode(Back_Mode::transparent);
  // Each scale puts the finer unit in the lower half of the header and the coarser one above: days
  // under weeks for 1, weeks under months for 2, months under quarters otherwise.
  if (days_.scale == 1) {
    for (int day = days_.first; day <= days_.last + 1; ++day) {
      const int x = day_x(day);
      const TColor fill = is_working_day(day) ? clWhite : lighten_color(colors_->Background(), 5);
      // The fill leaves the last pixel of the day to the line. A day of 20 pixels at x = 100 is
      // filled up to 119, and the line is drawn at 119.
      fill_rect(c, {x, 0, x + dw - 1, bottom}, fill);
      v_line(c, x + dw - 1, 0, bottom, plan_is_sunday(day, start_date_) ? line_color_ : separator_color_);
    }
    h_line(c, left, half - 1, client_width_, separator_color_);
    h_line(c, left, columns_.header_height - 1, client_width_, separator_color_);
    // Days of up to 9 pixels get no label, 10 to 13 the style 0, wider ones the style 3.
    if (dw > 9) {
      const int style = dw > 13 ? 3 : 0;
      for (int day = days_.first; day <= days_.last; ++day) {
        const int x = day_x(day);
        Rect r{x, half, x + dw - 1, columns_.header_height - 1};
        draw_text(c, r, plan_day_label(day, start_date_, style), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
    }
    const int week_style = dw < 10 ? 0 : (dw <= 13 ? 1 : 3);
    // Steps back to the Monday of the first shown day, so its week is drawn whole and the clip of
    // full_paint cuts the left part. If day 10 has weekday 2, the box starts at day 8.
    int monday = days_.first - plan_weekday(days_.first, start_date_);
    for (; monday <= days_.last; monday += 7) {
      const int x = day_x(monday);
      Rect r{x, 0, x + 7 * dw, half - 1};
      // The white fill removes the tint of free days from the upper half, where the week label
      // goes.
      fill_rect(c, r, clWhite);
      v_line(c, r.right - 1, 0, half - 1, line_color_);
      draw_text(c, r, plan_week_label(monday, start_date_, relative_, week_style),
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return;
  }
  fill_rect(c, {left, 0, client_width_, bottom}, clWhite);
  h_line(c, left, half - 1, client_width_, separator_color_);
  h_line(c, left, columns_.header_height - 1, client_width_, separator_color_);
  if (days_.scale == 2) {
    // Both periods start at the first shown day, so a period cut by the left edge is labeled in
    // the middle of its visible part.
    int week_start = days_.first, month_start = days_.first;
    // A box is drawn only when the last day of its period is reached, so the loop must run on past
    // the last shown day.
    for (int day = days_.first; day <= days_.last + 28; ++day) {
      if (plan_is_sunday(day, start_date_)) {
        const int x0 = day_x(week_start), x1 = day_x(day + 1);
        v_line(c, x1 - 1, half, bottom, separator_color_);
        if (dw >= 15) {
          Rect r{x0, half, x1, columns_.header_height - 1};
          draw_text(c, r, plan_week_of_year_label(day, start_date_), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        week_start = day + 1;
      }
      // A separate test, not an else, because a month may end on a Sunday. The month line then
      // replaces the week line at the same x.
      if (plan_is_month_end(day, start_date_)) {
        const int x0 = day_x(month_start), x1 = day_x(day + 1);
        v_line(c, x1 - 1, 0, bottom, line_color_);
        const int style = dw > 18 ? 3 : (dw > 11 ? 1 : 0);
        Rect r{x0, 0, x1, half - 1};
        draw_text(c, r, plan_month_label(day, start_date_, relative_, style), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        month_start = day + 1;
      }
    }
    return;
  }
  int quarter_start = days_.first;
  for (int day = days_.first; day <= days_.last + 84; ++day) {
    if (plan_is_quarter_end(day, start_date_)) {
      const int x0 = day_x(quarter_start), x1 = day_x(day + 1);
      v_line(c, x1 - 1, 0, bottom, line_color_);
      const int style = dw > 18 ? 3 : (dw > 13 ? 1 : 0);
      Rect r{x0, 0, x1, half - 1};
      draw_text(c, r, plan_quarter_label(day, start_date_, relative_, style), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // A quarter end is also a month end. Its full-height line is already drawn, so the shorter
      // month line is skipped.
      quarter_start = day + 1;
    } else if (plan_is_month_end(day, start_date_)) {
      const int x1 = day_x(day + 1);
      v_line(c, x1 - 1, half, bottom, separator_color_);
    }
  }
}

void TPlan::paint_hover_bubble(Canvas& c) {
  const int half = columns_.header_height / 2;
  const int monday = hover_day_ - plan_weekday(hover_day_, start_date_);
  const int x0 = day_x(monday), x1 = day_x(monday + 7) - 1;
  const int tip_x = day_x(hover_day_) + days_.day_width / 2;
  const int tip_y = half + 7;
  std::vector<QPoint> outline = {{x0, 0}, {x1, 0}, {x1, half - 1}};
  if (tip_y > half - 1) {
    // The base of the pointer is held inside the box. For a Monday 6 pixels wide, tip_x is x0 + 3,
    // and the left base point at x0 - 2 is moved to x0.
    outline.push_back({std::min(tip_x + 5, x1), half - 1});
    outline.push_back({tip_x, tip_y});
    outline.push_back({std::max(tip_x - 5, x0), half - 1});
  }
  outline.push_back({x0, half - 1});
  c.set_brush_color(hover_color_);
  c.set_pen({line_color_, 1, Pen_Style::solid});
  c.polygon(outline);
  QFont bold = font();
  bold.setBold(true);
  c.set_font(bold);
  c.set_back_mode(Back_Mode::transparent);
  Rect r{x0, 0, x1, half - 1};
  draw_text(c, r, hover_text_, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c.set_font(font());
}

void TPlan::paint_works(Canvas& c, TRow& row) {
  for (auto& w : row.works) {
    if (!w.is_shown()) continue;
    Rect r = w.rect(0);
    const bool selected = &w == selected_work_;
    if (w.kind == 1) {
      if (w.is_milestone()) continue;
      // The bottom is raised by 6 pixels to make room for the teeth, which reach 4 pixels below
      // it.
      r.right -= 1;
      r.top += 3;
      r.bottom -= 6;
      // A bar with a tooth at each end, listed clockwise from the top left. With left 100, right
      // 200 and bottom 30 the tips are at (196, 34) and (104, 34).
      const std::vector<QPoint> outline = {{r.left, r.top},         {r.right, r.top},
                                           {r.right, r.bottom},     {r.right - 4, r.bottom + 4},
                                           {r.right - 8, r.bottom}, {r.left + 8, r.bottom},
                                           {r.left + 4, r.bottom + 4}, {r.left, r.bottom}};
      const bool none = w.color == clNotSet;
      const TColor grey = rgb(210, 210, 210);
      const TColor ink = none ? shift_color(grey, -45) : shift_color(w.color, -40);
      QPainter& p = c.painter();
      p.save();
      QPolygon poly;
      for (const auto& pt : outline) poly << pt;
      // The fill and the hatch take two passes because a pattern brush paints only its strokes.
      // Without a color the first pass is left out and the chart shows between grey strokes.
      if (!none) {
        p.setPen(Qt::NoPen);
        p.setBrush(to_qcolor(lighten_color(w.color, 20)));
        p.drawPolygon(poly);
      }
      p.setPen(QPen(to_qcolor(ink), 1));
      p.setBrush(QBrush(to_qcolor(ink), Qt::FDiagPattern));
      p.drawPolygon(poly);
      p.restore();
      continue;
    }
    if (w.is_milestone()) {
      const int cy = (r.top + r.bottom) / 2;
      if (selected) {
        c.set_brush_color(colors_->SelGradientMid());
        c.set_pen({colors_->FocusGradientMid(), 1, Pen_Style::solid});
      } else {
        c.set_brush_color(w.critical ? plan_critical_fill : clGray);
        c.set_pen({w.critical ? plan_critical_line : clGray, 1, Pen_Style::solid});
      }
      draw_diamond(c, r.left, cy, rows_.row_height / 3);
      continue;
    }
    // Selection wins over the critical color, which wins over the work's own color.
    const TColor base = selected ? colors_->SelGradientMid() : (w.critical ? plan_critical_fill : w.color);
    if (days_.scale == 1) {
      // Limits the loop to the shown days and one on either side, however long the work is. For a
      // work from 0 to 1000 with days 100 to 130 shown, it paints 99 to 130, since stop is
      // exclusive.
      const int from = std::max(w.start, days_.first - 1);
      const int to = std::min(w.stop, days_.last + 1);
      for (int day = from; day < to; ++day) {
        const int x = day_x(day);
        const TColor fill = is_working_day(day) ? base : mix_colors(base, clWhite, 0);
        fill_rect(c, {x, r.top, x + days_.day_width, r.bottom}, fill);
      }
    } else {
      fill_rect(c, r, base);
    }
    frame_rect(c, r, shift_color(base, -50));
    if (images_ != nullptr && image_indexes_[4] >= 0) {
      const int iw = images_->width();
      const int iy = (r.top + r.bottom - images_->height()) / 2;
      // Zero means no limit. Each image sits in the middle of the first day outside the limit: for
      // not_before 5 that is day 4, for not_after 8 it is day 8, because stop is exclusive.
      if (w.not_before != 0)
        images_->draw(c, (day_x(w.not_before - 1) + day_x(w.not_before) - iw) / 2, iy, image_indexes_[4]);
      if (w.not_after != 0)
        images_->draw(c, (day_x(w.not_after) + day_x(w.not_after + 1) - iw) / 2, iy, image_indexes_[4]);
    }
    // Hatches only the part that is too early. A work from 3 to 10 with not_before 5 is hatched
    // over days 3 and 4; a work that ends before the limit is hatched up to its stop.
    if (w.not_before != 0 && w.start < w.not_before) {
      hatch(c, {day_x(w.start) - 1, r.top, day_x(std::min(w.stop, w.not_before)), r.bottom}, clRed,
            Qt::FDiagPattern, false, 0);
    }
    // The mirror case with the opposite slant: the same work with not_after 8 is hatched over days
    // 8 and 9.
    if (w.not_after != 0 && w.stop > w.not_after) {
      hatch(c, {day_x(std::max(w.start, w.not_after)) - 1, r.top, day_x(w.stop), r.bottom}, clRed,
            Qt::BDiagPattern, false, 0);
    }
  }
}

void TPlan::paint_pin(Canvas& c) {
  if (!pin_shown_ || pin_day_ < 0 || current_row_ == nullptr || images_ == nullptr) return;
  const int middle = current_row_->top() + rows_.row_height / 2;
  // The lower edge of the image rests on the middle of the row. With row top 100, height 24 and an
  // image of 16 pixels it starts at 96, inside the row above.
  images_->draw(c, day_x(pin_day_), middle - images_->height(), image_indexes_[1]);
}

void TPlan::paint_handles(Canvas& c) {
  if (selected_work_ == nullptr || !selected_work_->is_shown()) return;
  const Rect r = selected_work_->rect(0);
  const int cy = (r.top + r.bottom) / 2;
  fill_rect(c, {r.left - 3, cy - 2, r.left + 2, cy + 3}, clBlack);
  // A milestone has no width, so the handle at its left position is the only one.
  if (!selected_work_->is_milestone()) fill_rect(c, {r.right - 2, cy - 2, r.right + 3, cy + 3}, clBlack);
}

void TPlan::paint_links(Canvas& c) {
  // The list is rebuilt by each pass and holds pointers to elements of links_. A change that moves
  // or removes those elements leaves the pointers invalid until the list is filled again.
  link_buttons_.clear();
  for (auto& link : links_)
    if (!link.selected) paint_link(c, link);
  // Selected links come in a second pass so that they lie above the others.
  for (auto& link : links_)
    if (link.selected) paint_link(c, link);
}

void TPlan::paint_link(Canvas& c, TLink& link) {
  const int first_row = rows_.first, last_row = rows_.last;
  // A link is skipped only when both ends lie beyond the same edge; with ends beyond opposite
  // edges it still crosses the view. An end with row -1 has no place to draw, so such a link is
  // dropped in any case.
  if ((link.row_a < first_row || link.row_a == -1) && link.row_b < first_row) return;
  if ((link.row_b > last_row || link.row_b == -1) && link.row_a > last_row) return;
  if (link.row_a == -1 || link.row_b == -1) return;
  if (link.day_a < days_.first && link.day_b < days_.first) return;
  if (link.day_a > days_.last && link.day_b > days_.last) return;
  const int half_row = rows_.row_height / 2;
  const QPoint p1(day_x(link.day_a) - 1, row_y(link.row_a) + half_row);
  // p2 marks where the lag ends, not where day_b begins. With day_a 5, lag 2 and day_b 9 the arrow
  // ends at day 7, and the dotted line further down bridges days 7 to 9.
  const QPoint p2(day_x(link.day_a + link.lag) - 1, row_y(link.row_b) + half_row);
  const int xb = day_x(link.day_b);
  const TColor color = link.current_color();
  const int width = link.selected || link.hot ? 2 : 1;
  c.set_pen({color, width, Pen_Style::solid});
  c.set_brush_color(color);
  // Kind 0 goes down or up first and then sideways into p2, kind 1 sideways first, and kind 2
  // leaves and enters vertically with a sideways run between. A stop-to-start link to a lower row
  // is kind 0, or kind 2 once its lag is negative.
  int kind = 0;
  if (link.type_a == ltStop && link.type_b == ltStop) kind = link.lag < 0 ? 0 : 1;
  else if (link.type_a == ltStop) kind = link.lag < 0 ? 2 : (link.row_b >= link.row_a ? 0 : 1);
  else if (link.type_b == ltStop) kind = link.lag > 0 ? 2 : 0;
  else kind = link.lag < 0 ? 1 : 0;
  // The signs for down or up and right or left let the same code cut the corners by 2 pixels in
  // all four directions.
  const int v = link.row_b >= link.row_a ? 1 : -1;
  const int h = link.lag >= 0 ? 1 : -1;
  const bool double_line = link.double_line && link.row_a == link.row_b;
  if (!double_line) {
    fill_rect(c, {p1.x() - 1 - (link.type_a == ltStart ? 1 : 0), p1.y() - 2,
                  p1.x() + 2 + (link.type_a == ltStop ? 1 : 0), p1.y() + 3}, color);
  }
  auto arrow = [&](QPoint from, QPoint to) {
    // The last segment and its head use a thin pen even for a selected or hot link; afterwards the
    // pen gets the link's width back.
    c.set_pen({color, 1, Pen_Style::solid});
    line(c, from.x(), from.y(), to.x(), to.y());
    draw_arrow(c, from.x(), from.y(), to.x(), to.y(), 20);
    c.set_pen({color, width, Pen_Style::solid});
  };
  if (double_line && kind == 0) {
    const int y0 = p1.y() - (rows_.row_height - rows_.inset) / 2 + 4;
    arrow({p1.x(), y0}, {p2.x(), y0});
  } else if (kind == 1) {
    line(c, p1.x(), p1.y(), p2.x() - 2 * h, p1.y());
    line(c, p2.x() - 2 * h, p1.y(), p2.x(), p1.y() + 2 * v);
    arrow({p2.x(), p1.y() + 2 * v}, p2);
  } else if (kind == 2) {
    // The sideways run stays one pixel short of half a row from the middle, near the border of the
    // first row: 11 pixels away for a row height of 24.
    const int edge = p1.y() + v * (half_row - 1);
    line(c, p1.x(), p1.y(), p1.x(), edge - 2 * v);
    line(c, p1.x(), edge - 2 * v, p1.x() + 2 * h, edge);
    line(c, p1.x() + 2 * h, edge, p2.x() - 2 * h, edge);
    line(c, p2.x() - 2 * h, edge, p2.x(), edge + 2 * v);
    arrow({p2.x(), edge + 2 * v}, p2);
  } else {
    // With no sideways distance the cut corner would leave a small hook, so a straight arrow is
    // drawn.
    if (p1.x() == p2.x()) {
      arrow(p1, p2);
    } else {
      const int vv = p2.y() >= p1.y() ? 1 : -1;
      line(c, p1.x(), p1.y(), p1.x(), p2.y() - 2 * vv);
      line(c, p1.x(), p2.y() - 2 * vv, p1.x() + 2 * h, p2.y());
      arrow({p1.x() + 2 * h, p2.y()}, p2);
    }
  }
  if (double_line) {
    // With a row height of 24 and an inset of 2, d is 11 and the dotted lines lie 8 pixels above
    // and 7 below the middle. The arrow of kind 0 runs just under the upper one, at 7 above.
    const int d = (rows_.row_height - rows_.inset) / 2;
    c.set_pen({link.selected ? dotted_orange : dotted_gray, 1, Pen_Style::dot});
    line(c, p1.x(), p1.y() - d + 3, p2.x(), p1.y() - d + 3);
    line(c, p1.x(), p1.y() + d - 4, p2.x(), p1.y() + d - 4);
  }
  if (link.dot_free_days && days_.scale == 1) {
    c.set_pen({color, 1, Pen_Style::dot});
    // The gaps between the dots must be painted too, otherwise the solid link below would show
    // through and hide the pattern.
    c.set_back_mode(Back_Mode::opaque);
    c.set_back_color(lighten_color(colors_->GradientHi(), 5));
    const int y = kind == 0 ? p2.y() : p1.y();
    // The limits are ordered so that a negative lag works as well: day_a 10 with lag -3 visits
    // days 7 to 9.
    for (int day = std::min(link.day_a, link.day_a + link.lag); day < std::max(link.day_a, link.day_a + link.lag); ++day) {
      if (is_working_day(day)) continue;
      // Two free days in a row become one stroke, and the second is then skipped. Free days 5 and
      // 6 give a single line from day 5 to day 7.
      const int span = !is_working_day(day + 1) ? 2 : 1;
      line(c, day_x(day), y - (link.selected ? 1 : 0), day_x(day + span), y - (link.selected ? 1 : 0));
      day += span - 1;
    }
    c.set_back_mode(Back_Mode::transparent);
  }
  if (xb != p2.x() + 1) {
    c.set_pen({color, 1, Pen_Style::dot});
    line(c, p2.x(), p2.y(), xb, p2.y());
  }
  if (link.selected) {
    const bool at_a = current_row_ != nullptr && current_row_->index == link.row_b;
    const Rect br = link.button_rect(at_a);
    if (images_ != nullptr) images_->draw(c, br.left, br.top, image_indexes_[0]);
    // Recorded even when there is no image list, so the area exists without a picture.
    link_buttons_.push_back({br, &link});
  }
}

void TPlan::paint_drag_overlay(Canvas& c) {
  if (const auto overlay = drag_handler(drag_).overlay) (this->*overlay)(c);
}

void TPlan::paint_link_drag(Canvas& c) {
  const int half_row = rows_.row_height / 2;
  // The overlay goes straight to the window, where the headers and cells are already visible; the
  // clip keeps it inside the chart.
  TClipRect clip(c, {columns_.total, columns_.header_height, client_width_, client_height_});
  const int x0 = day_x(drag_day_), y0 = row_y(drag_row_) + half_row;
  const int x1 = day_x(target_day_), y1 = row_y(target_row_) + half_row;
  c.set_pen({clBlack, 1, Pen_Style::solid});
  c.set_brush_color(clBlack);
  // Vertical first, then sideways into the target, the same course as kind 0 in paint_link.
  line(c, x0, y0, x0, y1);
  line(c, x0, y1, x1, y1);
  draw_arrow(c, x0, y1, x1, y1, 20);
  if (snapped_) fill_rect(c, {x1 - 3, y1 - 3, x1 + 4, y1 + 4}, clBlack);
}

void TPlan::paint_moved_work(Canvas& c) {
  if (move_offset_ == 0 || selected_work_ == nullptr) return;
  const int half_row = rows_.row_height / 2;
  TClipRect clip(c, {columns_.total, columns_.header_height, client_width_, client_height_});
  // rect takes the offset, so the outline shows the new place while the work itself stays
  // unchanged.
  const Rect r = selected_work_->rect(move_offset_);
  int text_left = 0;
  if (selected_work_->is_milestone()) {
    c.set_pen({clBlack, 1, Pen_Style::solid});
    // The clear brush leaves the chart visible inside the diamond.
    c.set_brush({clWhite, Brush_Style::clear});
    draw_diamond(c, r.left, (r.top + r.bottom) / 2, rows_.row_height / 3);
    text_left = r.left + half_row;
  } else {
    frame_rect(c, r, clBlack);
    // The number stands where the bar was grabbed and so travels with the outline; a move to
    // earlier days shows a minus sign.
    text_left = r.left + grab_x_clamped_;
  }
  c.set_back_mode(Back_Mode::transparent);
  Rect tr{text_left, r.top, client_width_, r.bottom};
  draw_text(c, tr, QString::number(move_offset_).toStdU16String(), DT_SINGLELINE | DT_VCENTER);
}

// The column lines end with the last shown row.
int TPlan::drag_line_bottom() const {
  // rows_.last is exclusive and may exceed the count: last 12 with 10 rows gives index 9. Without
  // rows the index is -1, no row is found, and the line ends with the header.
  const int last_shown = std::min(rows_.last, rows_.count()) - 1;
  const TRow* last_row = rows_.at(last_shown);
  return last_row != nullptr ? std::min(client_height_, last_row->top() + rows_.row_height)
                             : columns_.header_height;
}

void TPlan::paint_resize_line(Canvas& c) {
  c.set_pen({clBlack, 1, Pen_Style::dot});
  // No chart clip here, since the line starts in the header and belongs to the columns.
  line(c, resize_x_, 0, resize_x_, drag_line_bottom());
}

void TPlan::paint_drop_line(Canvas& c) {
  // Three pixels wide around drop_x_: for 50 it covers 49 to 51.
  fill_rect(c, {drop_x_ - 1, 0, drop_x_ + 2, drag_line_bottom()}, clBlack);
}

}  // namespace Ost
