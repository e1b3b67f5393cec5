// A plug-in's tab sheets: pages of the side panel's page control, each filled by a native child
// window whose id the plug-in gets in its placement event and puts its own window into.
#include <QGuiApplication>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "plugin_ribbon_support.h"

namespace plugin {

namespace {

// The native child filling a sheet: its resizes and new native ids reach the owning plug-in.
class Sheet_Surface : public QWidget {
 public:
  Sheet_Surface(Plugin& owner, QWidget* page) : QWidget(page), owner_(owner), page_(page) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    owner_.tab_sheet_resized(page_);
  }
  bool event(QEvent* event) override {
    // A new native window (the panel floats, for example) must be told as well.
    if (event->type() == QEvent::WinIdChange) owner_.tab_sheet_resized(page_);
    return QWidget::event(event);
  }

 private:
  Plugin& owner_;
  QWidget* page_;
};

const char* const tag_property = "plugin_sheet_tag";

}  // namespace

QTabWidget* Plugin::page_control() const {
  Shell* shell = container->shell();
  return shell ? shell->plugin_page_control() : nullptr;
}

QWidget* Plugin::sheet_at(int32_t index) const {
  if (index < 1 || size_t(index) > sheets.size()) return nullptr;
  return sheets[size_t(index) - 1];
}

void Plugin::tab_sheet_resized(QWidget* page) {
  auto* surface = page ? page->findChild<Sheet_Surface*>() : nullptr;
  if (surface == nullptr || torn_down) return;
  // Only X11 has window ids a plug-in can put its own window into; elsewhere only sizes arrive.
  const bool ids = QGuiApplication::platformName() == QLatin1String("xcb");
  const qreal ratio = surface->devicePixelRatioF();
  TabSheetPlacement placement{};
  placement.tag = page->property(tag_property).toInt();
  placement.window = ids ? uintptr_t(surface->winId()) : 0;
  placement.width = int32_t(std::lround(surface->width() * ratio));
  placement.height = int32_t(std::lround(surface->height() * ratio));
  container->call_plugin(*this, "on_tab_sheet_placement",
                         [&](Plugin& p) { p.call_on_tab_sheet_placement(placement); });
}

int32_t Plugin::create_tab_sheet(const char16_t* caption, bool closable) {
  DisableEvents guard(*this);
  QTabWidget* pages = page_control();
  if (pages == nullptr) return 0;
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new Sheet_Surface(*this, page));
  sheets.emplace_back(page);
  const auto tag = int32_t(sheets.size());
  page->setProperty(tag_property, tag);
  const int index = pages->addTab(page, QString::fromUtf16(caption ? caption : u""));
  if (closable) {
    // The button only asks: the owner hears value 2 and closes the sheet if it wants to.
    auto* close = new QToolButton(pages);
    close->setAutoRaise(true);
    close->setIcon(close->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setIconSize(QSize(10, 10));
    QObject::connect(close, &QToolButton::clicked, page, [pages, page] {
      Q_EMIT pages->tabCloseRequested(pages->indexOf(page));
    });
    pages->tabBar()->setTabButton(index, QTabBar::RightSide, close);
  }
  return tag;
}

// Opens no call guard: the page change it causes reaches the calling plug-in too.
void Plugin::activate_tab_sheet(int32_t sheet) {
  QWidget* page = sheet_at(sheet);
  if (page != nullptr && page_control() != nullptr) page_control()->setCurrentWidget(page);
}

void Plugin::close_tab_sheet(int32_t sheet) {
  DisableEvents guard(*this);
  QWidget* page = sheet_at(sheet);
  if (page == nullptr) return;
  sheets.erase(sheets.begin() + (sheet - 1));
  delete page;
}

void Plugin::show_tab_sheet(int32_t sheet, bool shown) {
  DisableEvents guard(*this);
  QWidget* page = sheet_at(sheet);
  QTabWidget* pages = page_control();
  if (page != nullptr && pages != nullptr) pages->setTabVisible(pages->indexOf(page), shown);
}

bool Plugin::is_active_tab_sheet(int32_t sheet) {
  DisableEvents guard(*this);
  QWidget* page = sheet_at(sheet);
  return page != nullptr && page_control() != nullptr && page_control()->currentWidget() == page;
}

// A sheet outliving its library would hold windows whose code is gone.
void release_sheets(Plugin& p) {
  std::vector<QPointer<QWidget>> pages;
  pages.swap(p.sheets);
  for (const QPointer<QWidget>& page : pages) delete page.data();
}

}  // namespace plugin
