#pragma once
// The interface records and types as the program's own code names them: kept in a namespace, since
// a name like CameraDirection also names one of the renderer's records.
#include "plugin_host/plugin_abi.h"

namespace plugin {
using plugin_abi::ApiVersion;
using plugin_abi::CameraDirection;
using plugin_abi::CameraPos;
using plugin_abi::CuttingPlaneInfo;
using plugin_abi::DrawIconInfo;
using plugin_abi::DrawLabelInfo;
using plugin_abi::DrawLineInfo;
using plugin_abi::DrawPointInfo;
using plugin_abi::DrawPyramidInfo;
using plugin_abi::DrawSphereInfo;
using plugin_abi::GeometryTriangle;
using plugin_abi::GetApiVersionFunction;
using plugin_abi::GetPluginInfoFunction;
using plugin_abi::MeasureInfo;
using plugin_abi::ObjectId;
using plugin_abi::ObjectInfo;
using plugin_abi::ObjectInfo2;
using plugin_abi::ObjectPos;
using plugin_abi::ObjectRef;
using plugin_abi::ObjectState;
using plugin_abi::OnGuiColorsChangeFunction;
using plugin_abi::OnPluginLoadFunction;
using plugin_abi::OnPluginUnloadFunction;
using plugin_abi::PickPos;
using plugin_abi::PluginCallback;
using plugin_abi::PluginHandle;
using plugin_abi::PluginInfoStrings;
using plugin_abi::PropertyFilter;
using plugin_abi::PropertyInfo;
using plugin_abi::PropertyInfo2;
using plugin_abi::PropertyQuery;
using plugin_abi::PropertySetInfo;
using plugin_abi::TabSheetChange;
using plugin_abi::TabSheetChangeCallback;
using plugin_abi::TabSheetPlacement;
using plugin_abi::TabSheetPlacementCallback;
using plugin_abi::ViewRect;
}  // namespace plugin
