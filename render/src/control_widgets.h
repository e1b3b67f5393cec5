#pragma once
// The widgets a view puts over its control, kept out of the public header.
#include <QMenu>
#include <QPointer>
#include <QRubberBand>

#include "render/ifc_renderer.h"

struct IfcRenderer::Control_Widgets {
  // The control's popup menu while a right-button press holds it back.
  QPointer<QMenu> saved_popup;
  // The rubber band shown over the control while the band is dragged.
  QPointer<QRubberBand> rubber_band;
};
