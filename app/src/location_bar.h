#pragma once
// The breadcrumb over the view: one button per level of the path from the tree's root to the
// node selected in the side tree, and a trailing ">" when that node has children. Every button
// drops down the nodes of its level; choosing one hands the node to the main window. A plain
// object that fills a bar of the window; the buttons belong to that bar.

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class Image_List;
class QMenu;
class QToolButton;
class QWidget;
class Smp_Node;

class Ifc_Location_Bar : public QObject {
 public:
  using Node_Chosen = std::function<void(Smp_Node* node)>;
  using Type_Image = std::function<int(int32_t type_id)>;  // -1: no image

  // bar: the widget whose layout receives the buttons (not owned).
  Ifc_Location_Bar(QWidget* bar, Node_Chosen on_node_chosen, Type_Image image_index_of_type);
  ~Ifc_Location_Bar() override;

  // Buttons made afterwards carry screen tips (a header and a footer) instead of plain hints.
  void set_screen_tips(bool enabled) { tips_ = enabled; }
  // The list the image indexes refer to; none: buttons without images.
  void set_images(const Image_List* images) { images_ = images; }
  // Shows the path of a model-tree or layer-tree node; null hides every button. The main window
  // calls it with null before any branch the bar can show is deleted or rebuilt.
  void set_node(Smp_Node* node);
  // Every button up (not pressed).
  void release_buttons();

  Smp_Node* current() const { return current_; }
  const std::deque<Smp_Node*>& path() const { return path_; }
  // The bar's buttons, path buttons first, for the window and tests.
  const std::vector<QToolButton*>& buttons() const { return buttons_; }
  // Fills a button's menu as opening it would.
  void fill_menu(QToolButton* button);

  // A node's texts as the bar shows them.
  std::u16string caption_of(const Smp_Node* node) const;
  std::u16string tip_footer_of(const Smp_Node* node) const;
  std::u16string hint_of(const Smp_Node* node) const;

  // Shortens a text to n characters followed by "…" when it is longer (n > 0).
  static std::u16string shorten(std::u16string text, int n);

 private:
  QToolButton* add_button();
  void layout_buttons();
  void show_node_on(QToolButton* button, Smp_Node* node);
  void button_click(QToolButton* button);
  bool counts_as_active(const Smp_Node* node) const;
  void set_texts_of(QToolButton* button, const Smp_Node* node);

  QWidget* bar_;
  Node_Chosen on_node_chosen_;
  Type_Image image_index_of_type_;
  bool tips_ = false;
  const Image_List* images_ = nullptr;
  Smp_Node* current_ = nullptr;
  bool layer_mode_ = false;
  std::deque<Smp_Node*> path_;
  std::vector<QToolButton*> buttons_;
};
