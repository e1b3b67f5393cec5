#ifndef OST_PLUGIN_API_H
#define OST_PLUGIN_API_H
/* The C interface between the viewer and a plug-in, as the plug-in sees it: the records, the
 * callback types, the five functions a plug-in exports and the signatures of the viewer's
 * functions that the plug-in library binds. The plug-in keeps this copy of its own; the layout
 * checks below pin every record to its 64-bit bytes, so a record that changes on one side stops
 * the build instead of corrupting calls.
 *
 * Calling convention: System V on x86-64 (OST_PLUGIN_CALL is empty). Texts are UTF-16
 * (char16_t), zero-terminated; keys and type names are 8-bit. bool is one byte. An ObjectId is
 * passed by value. The plug-in handle is opaque; the main window is its native id (uintptr_t).
 *
 * Object identifiers: the 64-bit hash of an object's IFC GlobalId (see calculate_object_id). Two
 * pseudo ids, from get_selected_id and get_all_objects_id, stand for the selection and for all
 * objects; they change with every model load, so fetch them again when a model is loaded.
 *
 * Arrays use two calls: a null output pointer returns the count of a full answer; a buffer and a
 * maximum m get at most m elements and the number written. Records are allocated by the caller;
 * texts handed out stay the viewer's (copy what you keep). Callbacks come on the main thread;
 * calls from other threads are carried to the main thread and wait for it.
 */

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#include <stddef.h>
#include <uchar.h>
#define OST_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#else
#include <cstddef>
#define OST_STATIC_ASSERT(cond, text) static_assert(cond, text)
#endif

#define OST_PLUGIN_CALL
/* The interface version this library speaks; the viewer accepts major 5, minor up to its own. */
#define OST_PLUGIN_API_MAJOR 5
#define OST_PLUGIN_API_MINOR 13

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t ObjectId;

/* The plug-in's handle: an opaque token, never an address. */
typedef struct PluginHolder_* PluginHandle;

/* ---- records without pointers: the same bytes on every platform ---- */

typedef struct ApiVersion {
  int32_t major;
  int32_t minor;
} ApiVersion;

/* A point relative to the minimum corner of an object's world box. */
typedef struct ObjectPos {
  ObjectId id;
  double x, y, z;
} ObjectPos;

/* The picked or hovered product and its point (see get_clicked_pos, get_hovered_pos). */
typedef ObjectPos PickPos;

typedef struct CameraPos {
  double eye[3];
  double rotation[3]; /* degrees about X, Y and Z */
  double zoom;
  double pivot[3];
  int32_t projection;
  int32_t unused;
} CameraPos;

typedef struct CameraDirection {
  double eye[3];
  double direction[3];
  double up[3];
  double scale;
  int32_t field_of_view; /* 0: orthographic */
  int32_t unused;
} CameraDirection;

typedef struct CuttingPlaneInfo {
  double normal[3];
  double point[3];
} CuttingPlaneInfo;

typedef struct ObjectState {
  int32_t visibility; /* 0 hidden, 1 visible, 2 visible and translucent */
  uint8_t active;
  uint8_t selected;
  uint8_t unused[2];
} ObjectState;

typedef struct PropertyQuery {
  ObjectId id;
  int32_t set_index;
  int32_t unused;
} PropertyQuery;

typedef struct GeometryTriangle {
  double vertex[3][3];
  double normal[3];
} GeometryTriangle;

typedef struct MeasureInfo {
  int32_t type;
  int32_t unused;
  double value;
  double axes[3];
  double density;
  double mass_divisor;
} MeasureInfo;

#pragma pack(push, 4)
typedef struct DrawPointInfo {
  ObjectPos pos;
  uint32_t color;
  uint32_t size; /* pixels, used when 1 to 16 */
  int32_t depth_mode;
} DrawPointInfo;

typedef struct DrawLineInfo {
  ObjectPos from;
  ObjectPos to;
  uint32_t color;
  uint32_t width;   /* pixels, used when 1 to 5 */
  int32_t stipple;  /* used when 1 to 3 */
} DrawLineInfo;

typedef struct DrawIconInfo {
  ObjectPos pos;
  int32_t icon;
  uint32_t size;
  int32_t depth_mode;
} DrawIconInfo;
#pragma pack(pop)

typedef struct DrawSphereInfo {
  ObjectPos center;
  uint32_t color;
  float radius;
} DrawSphereInfo;

typedef struct DrawPyramidInfo {
  ObjectPos apex;
  float rotation_z, rotation_y, rotation_x;
  float length;
  float horizontal_angle, vertical_angle;
  uint8_t unused[8];
  uint32_t face_color;
  uint32_t edge_color;
} DrawPyramidInfo;

typedef struct ViewRect {
  int32_t left, top, right, bottom; /* screen pixels, inclusive */
} ViewRect;

typedef struct TabSheetChange {
  int32_t sheet;
  int32_t value; /* 0 became active, 1 stopped being active, 2 close button clicked */
} TabSheetChange;

/* ---- records with pointers: natural x86-64 alignment ---- */

typedef struct ObjectInfo {
  int32_t kind;
  int32_t sub_kind;
  const char16_t* name;
  const char16_t* description;
  const char* type_name;
  int32_t step_id;
  int32_t unused;
  ObjectId parent;
} ObjectInfo;

typedef struct ObjectInfo2 {
  ObjectId project;
  ObjectId building;
  ObjectId storey;
  const char16_t* tag;
  const char16_t* user_data;
  const char16_t* global_id;
} ObjectInfo2;

typedef struct ObjectRef {
  uint64_t handle;
  const char16_t* name;
  const char16_t* description;
} ObjectRef;

typedef struct PropertySetInfo {
  int32_t index;
  int32_t unused;
  const char16_t* name;
} PropertySetInfo;

typedef struct PropertyFilter {
  ObjectId id;
  const char16_t* set_name;      /* null: every set */
  const char16_t* property_name; /* null: every property */
} PropertyFilter;

typedef struct PropertyInfo {
  int32_t set_index;
  int32_t property_index;
  const char16_t* name;
  int32_t value_type; /* 0 text, 1 real, 2 integer, 3 boolean */
  int32_t unused;
  union {
    double number;
    const char16_t* text;
  } value;
} PropertyInfo;

typedef struct PropertyInfo2 {
  PropertyInfo info;
  const char16_t* unit;
  int32_t zero;
  int32_t unused;
} PropertyInfo2;

typedef struct DrawLabelInfo {
  uint8_t rgb[3];
  uint8_t unused[5];
  ObjectPos pos;
  const char16_t* title;
  const char16_t* text;
  int32_t tail;
  int32_t below;
} DrawLabelInfo;

typedef struct TabSheetPlacement {
  int32_t tag;
  int32_t unused;
  uintptr_t window;
  int32_t width;
  int32_t height;
} TabSheetPlacement;

/* Filled by the plug-in's get_plugin_info; the texts stay the plug-in's and are copied at once. */
typedef struct PluginInfoStrings {
  const char16_t* name;
  const char16_t* producer;
  const char16_t* web_address;
  const char16_t* email;
  const char16_t* description;
  const char16_t* data_folder;
  const char16_t* seventh;
} PluginInfoStrings;

/* ---- layouts ---- */

#define OST_LAYOUT(type, size) \
  OST_STATIC_ASSERT(sizeof(type) == (size), #type " has the size of the interface")
#define OST_OFFSET(type, field, offset) \
  OST_STATIC_ASSERT(offsetof(type, field) == (offset), #type "." #field " sits where the interface puts it")

OST_LAYOUT(ApiVersion, 8);
OST_OFFSET(ApiVersion, major, 0);
OST_OFFSET(ApiVersion, minor, 4);
OST_LAYOUT(ObjectPos, 32);
OST_OFFSET(ObjectPos, id, 0);
OST_OFFSET(ObjectPos, x, 8);
OST_OFFSET(ObjectPos, y, 16);
OST_OFFSET(ObjectPos, z, 24);
OST_LAYOUT(CameraPos, 88);
OST_OFFSET(CameraPos, eye, 0);
OST_OFFSET(CameraPos, rotation, 24);
OST_OFFSET(CameraPos, zoom, 48);
OST_OFFSET(CameraPos, pivot, 56);
OST_OFFSET(CameraPos, projection, 80);
OST_LAYOUT(CameraDirection, 88);
OST_OFFSET(CameraDirection, eye, 0);
OST_OFFSET(CameraDirection, direction, 24);
OST_OFFSET(CameraDirection, up, 48);
OST_OFFSET(CameraDirection, scale, 72);
OST_OFFSET(CameraDirection, field_of_view, 80);
OST_LAYOUT(CuttingPlaneInfo, 48);
OST_OFFSET(CuttingPlaneInfo, normal, 0);
OST_OFFSET(CuttingPlaneInfo, point, 24);
OST_LAYOUT(ObjectState, 8);
OST_OFFSET(ObjectState, visibility, 0);
OST_OFFSET(ObjectState, active, 4);
OST_OFFSET(ObjectState, selected, 5);
OST_LAYOUT(PropertyQuery, 16);
OST_OFFSET(PropertyQuery, id, 0);
OST_OFFSET(PropertyQuery, set_index, 8);
OST_LAYOUT(GeometryTriangle, 96);
OST_OFFSET(GeometryTriangle, vertex, 0);
OST_OFFSET(GeometryTriangle, normal, 72);
OST_LAYOUT(MeasureInfo, 56);
OST_OFFSET(MeasureInfo, type, 0);
OST_OFFSET(MeasureInfo, value, 8);
OST_OFFSET(MeasureInfo, axes, 16);
OST_OFFSET(MeasureInfo, density, 40);
OST_OFFSET(MeasureInfo, mass_divisor, 48);
OST_LAYOUT(DrawPointInfo, 44);
OST_OFFSET(DrawPointInfo, pos, 0);
OST_OFFSET(DrawPointInfo, color, 32);
OST_OFFSET(DrawPointInfo, size, 36);
OST_OFFSET(DrawPointInfo, depth_mode, 40);
OST_LAYOUT(DrawLineInfo, 76);
OST_OFFSET(DrawLineInfo, from, 0);
OST_OFFSET(DrawLineInfo, to, 32);
OST_OFFSET(DrawLineInfo, color, 64);
OST_OFFSET(DrawLineInfo, width, 68);
OST_OFFSET(DrawLineInfo, stipple, 72);
OST_LAYOUT(DrawIconInfo, 44);
OST_OFFSET(DrawIconInfo, pos, 0);
OST_OFFSET(DrawIconInfo, icon, 32);
OST_OFFSET(DrawIconInfo, size, 36);
OST_OFFSET(DrawIconInfo, depth_mode, 40);
OST_LAYOUT(DrawSphereInfo, 40);
OST_OFFSET(DrawSphereInfo, center, 0);
OST_OFFSET(DrawSphereInfo, color, 32);
OST_OFFSET(DrawSphereInfo, radius, 36);
OST_LAYOUT(DrawPyramidInfo, 72);
OST_OFFSET(DrawPyramidInfo, apex, 0);
OST_OFFSET(DrawPyramidInfo, rotation_z, 32);
OST_OFFSET(DrawPyramidInfo, rotation_y, 36);
OST_OFFSET(DrawPyramidInfo, rotation_x, 40);
OST_OFFSET(DrawPyramidInfo, length, 44);
OST_OFFSET(DrawPyramidInfo, horizontal_angle, 48);
OST_OFFSET(DrawPyramidInfo, vertical_angle, 52);
OST_OFFSET(DrawPyramidInfo, face_color, 64);
OST_OFFSET(DrawPyramidInfo, edge_color, 68);
OST_LAYOUT(ViewRect, 16);
OST_OFFSET(ViewRect, left, 0);
OST_OFFSET(ViewRect, top, 4);
OST_OFFSET(ViewRect, right, 8);
OST_OFFSET(ViewRect, bottom, 12);
OST_LAYOUT(TabSheetChange, 8);
OST_OFFSET(TabSheetChange, sheet, 0);
OST_OFFSET(TabSheetChange, value, 4);
OST_LAYOUT(ObjectInfo, 48);
OST_OFFSET(ObjectInfo, kind, 0);
OST_OFFSET(ObjectInfo, sub_kind, 4);
OST_OFFSET(ObjectInfo, name, 8);
OST_OFFSET(ObjectInfo, description, 16);
OST_OFFSET(ObjectInfo, type_name, 24);
OST_OFFSET(ObjectInfo, step_id, 32);
OST_OFFSET(ObjectInfo, parent, 40);
OST_LAYOUT(ObjectInfo2, 48);
OST_OFFSET(ObjectInfo2, project, 0);
OST_OFFSET(ObjectInfo2, building, 8);
OST_OFFSET(ObjectInfo2, storey, 16);
OST_OFFSET(ObjectInfo2, tag, 24);
OST_OFFSET(ObjectInfo2, user_data, 32);
OST_OFFSET(ObjectInfo2, global_id, 40);
OST_LAYOUT(ObjectRef, 24);
OST_OFFSET(ObjectRef, handle, 0);
OST_OFFSET(ObjectRef, name, 8);
OST_OFFSET(ObjectRef, description, 16);
OST_LAYOUT(PropertySetInfo, 16);
OST_OFFSET(PropertySetInfo, index, 0);
OST_OFFSET(PropertySetInfo, name, 8);
OST_LAYOUT(PropertyFilter, 24);
OST_OFFSET(PropertyFilter, id, 0);
OST_OFFSET(PropertyFilter, set_name, 8);
OST_OFFSET(PropertyFilter, property_name, 16);
OST_LAYOUT(PropertyInfo, 32);
OST_OFFSET(PropertyInfo, set_index, 0);
OST_OFFSET(PropertyInfo, property_index, 4);
OST_OFFSET(PropertyInfo, name, 8);
OST_OFFSET(PropertyInfo, value_type, 16);
OST_OFFSET(PropertyInfo, value, 24);
OST_LAYOUT(PropertyInfo2, 48);
OST_OFFSET(PropertyInfo2, info, 0);
OST_OFFSET(PropertyInfo2, unit, 32);
OST_OFFSET(PropertyInfo2, zero, 40);
OST_LAYOUT(DrawLabelInfo, 64);
OST_OFFSET(DrawLabelInfo, rgb, 0);
OST_OFFSET(DrawLabelInfo, pos, 8);
OST_OFFSET(DrawLabelInfo, title, 40);
OST_OFFSET(DrawLabelInfo, text, 48);
OST_OFFSET(DrawLabelInfo, tail, 56);
OST_OFFSET(DrawLabelInfo, below, 60);
OST_LAYOUT(TabSheetPlacement, 24);
OST_OFFSET(TabSheetPlacement, tag, 0);
OST_OFFSET(TabSheetPlacement, window, 8);
OST_OFFSET(TabSheetPlacement, width, 16);
OST_OFFSET(TabSheetPlacement, height, 20);
OST_LAYOUT(PluginInfoStrings, 56);
OST_OFFSET(PluginInfoStrings, name, 0);
OST_OFFSET(PluginInfoStrings, description, 32);
OST_OFFSET(PluginInfoStrings, seventh, 48);
OST_STATIC_ASSERT(sizeof(bool) == 1, "bool is one byte");
OST_STATIC_ASSERT(sizeof(char16_t) == 2, "texts are UTF-16");
OST_STATIC_ASSERT(sizeof(PluginHandle) == sizeof(uintptr_t), "a handle is pointer-sized");

/* ---- callbacks the plug-in registers ---- */

typedef void(OST_PLUGIN_CALL* PluginCallback)(void);
typedef void(OST_PLUGIN_CALL* TabSheetChangeCallback)(const TabSheetChange* change);
typedef void(OST_PLUGIN_CALL* TabSheetPlacementCallback)(const TabSheetPlacement* placement);

/* ---- functions a plug-in library exports, looked up by these names ---- */

/* Called first: the plug-in writes its own interface version into `plugin`. */
typedef void(OST_PLUGIN_CALL* GetApiVersionFunction)(const ApiVersion* host, ApiVersion* plugin);
/* The plug-in sets the texts it has; the others stay null. */
typedef void(OST_PLUGIN_CALL* GetPluginInfoFunction)(PluginInfoStrings* info);
/* The plug-in's start: its handle, the constant 1 and the main window's id. The plug-in's
 * functions called from here already work; events reach it only after it returns. */
typedef void(OST_PLUGIN_CALL* OnPluginLoadFunction)(PluginHandle handle, int32_t one, uintptr_t window);
/* The plug-in's end; join the plug-in's own threads here. */
typedef void(OST_PLUGIN_CALL* OnPluginUnloadFunction)(void);
/* Optional: the colour scheme or touch mode changed. */
typedef void(OST_PLUGIN_CALL* OnGuiColorsChangeFunction)(void);

#define OST_EXPORT_GET_API_VERSION "get_api_verion"
#define OST_EXPORT_GET_PLUGIN_INFO "get_plugin_info"
#define OST_EXPORT_ON_PLUGIN_LOAD "on_plugin_load"
#define OST_EXPORT_ON_PLUGIN_UNLOAD "on_plugin_unload"
#define OST_EXPORT_ON_GUI_COLORS_CHANGE "on_gui_colors_change"

/* ---- the viewer's functions, as the plug-in library binds them by name ---- */
/* <signatures> */
/* generated by plugin_sdk/gen/gen_host_api.py; do not edit */
typedef ObjectId(OST_PLUGIN_CALL* ost_fn_get_selected_id)(PluginHandle);
typedef ObjectId(OST_PLUGIN_CALL* ost_fn_get_all_objects_id)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_set_color)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_color_object)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_default_color)(PluginHandle, ObjectId);
typedef void(OST_PLUGIN_CALL* ost_fn_use_selection_color)(PluginHandle, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_visible)(PluginHandle, ObjectId, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_visible_object)(PluginHandle, ObjectId, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_visible_many)(PluginHandle, const ObjectId*, uint32_t, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_visible_many_objects)(PluginHandle, const ObjectId*, uint32_t, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_object_color)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_object_color_rgb)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_object_default_color)(PluginHandle, ObjectId, bool);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_object_color)(PluginHandle, ObjectId, uint8_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_object_visible)(PluginHandle, ObjectId, int32_t, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_object_active)(PluginHandle, ObjectId, bool, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_select)(PluginHandle, ObjectId, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_unselect_openings)(PluginHandle, ObjectId);
typedef void(OST_PLUGIN_CALL* ost_fn_select_many)(PluginHandle, const ObjectId*, uint32_t, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_apply_select_rules)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_zoom_to)(PluginHandle, ObjectId);
typedef void(OST_PLUGIN_CALL* ost_fn_zoom_to_box)(PluginHandle, const ObjectPos*, const ObjectPos*);
typedef void(OST_PLUGIN_CALL* ost_fn_get_camera_pos)(PluginHandle, CameraPos*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_camera_pos)(PluginHandle, const CameraPos*);
typedef void(OST_PLUGIN_CALL* ost_fn_get_direction_camera)(PluginHandle, CameraDirection*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_direction_camera)(PluginHandle, const CameraDirection*);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_cutting_planes)(PluginHandle, CuttingPlaneInfo*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_cutting_planes)(PluginHandle, const CuttingPlaneInfo*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_invalidate)(PluginHandle);
typedef double(OST_PLUGIN_CALL* ost_fn_get_draw_time)(PluginHandle);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_all_objects)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_selected)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_visible)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_active)(PluginHandle, ObjectId*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_get_object_state)(PluginHandle, const ObjectId*, ObjectState*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_is_visible)(PluginHandle, ObjectId);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_is_transparent)(PluginHandle, ObjectId);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_is_selected)(PluginHandle, ObjectId);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_is_active)(PluginHandle, ObjectId);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_has_representation)(PluginHandle, ObjectId);
typedef bool(OST_PLUGIN_CALL* ost_fn_get_bounds)(PluginHandle, ObjectId, double*);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_childs)(PluginHandle, ObjectId, ObjectId*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_get_object_info)(PluginHandle, const ObjectId*, ObjectInfo*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_user_data)(PluginHandle, ObjectId, const char16_t*, bool);
typedef const char16_t*(OST_PLUGIN_CALL* ost_fn_get_user_data)(PluginHandle, ObjectId);
typedef ObjectId(OST_PLUGIN_CALL* ost_fn_get_project)(PluginHandle, ObjectId);
typedef ObjectId(OST_PLUGIN_CALL* ost_fn_get_building)(PluginHandle, ObjectId);
typedef ObjectId(OST_PLUGIN_CALL* ost_fn_get_storey)(PluginHandle, ObjectId);
typedef ObjectId(OST_PLUGIN_CALL* ost_fn_get_parent)(PluginHandle, ObjectId);
typedef void(OST_PLUGIN_CALL* ost_fn_get_object_info2)(PluginHandle, const ObjectId*, ObjectInfo2*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_object_materials)(PluginHandle, ObjectId, ObjectRef*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_layers)(PluginHandle, ObjectRef*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_layer_objects)(PluginHandle, uint64_t, ObjectId*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_zones)(PluginHandle, ObjectRef*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_zone_objects)(PluginHandle, uint64_t, ObjectId*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_property_sets)(PluginHandle, ObjectId, PropertySetInfo*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_properties)(PluginHandle, const PropertyQuery*, PropertyInfo*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_filter_properties)(PluginHandle, const PropertyFilter*, PropertyInfo*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_select_property)(PluginHandle, int32_t, int32_t, bool);
typedef double(OST_PLUGIN_CALL* ost_fn_get_unit_factor)(PluginHandle);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_first_geometry)(PluginHandle, ObjectId);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_geometry)(PluginHandle, GeometryTriangle*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_next_geometry)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_on_measure_change)(PluginHandle, PluginCallback);
typedef void(OST_PLUGIN_CALL* ost_fn_get_measure)(PluginHandle, MeasureInfo*);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_measure_objects)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_measure_elements)(PluginHandle, double*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_clear_measure)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_set_measure_type)(PluginHandle, int32_t, int32_t);
typedef double(OST_PLUGIN_CALL* ost_fn_get_volume)(PluginHandle, ObjectId);
typedef double(OST_PLUGIN_CALL* ost_fn_get_total_area)(PluginHandle, ObjectId);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_measure_state)(PluginHandle, void*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_measure_state)(PluginHandle, int32_t, const void*, uint32_t);
typedef const char16_t*(OST_PLUGIN_CALL* ost_fn_get_loaded_ifc_path)(PluginHandle);
typedef bool(OST_PLUGIN_CALL* ost_fn_load_ifc)(PluginHandle, const char16_t*);
typedef ObjectId(OST_PLUGIN_CALL* ost_fn_calculate_object_id)(PluginHandle, const char*);
typedef void(OST_PLUGIN_CALL* ost_fn_on_model_load)(PluginHandle, PluginCallback);
typedef bool(OST_PLUGIN_CALL* ost_fn_file_was_added)(PluginHandle);
typedef bool(OST_PLUGIN_CALL* ost_fn_begin_read_qpf)(PluginHandle, const char16_t*);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_read_qpf)(PluginHandle, void*, int32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_qpf_size)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_on_save_qpf)(PluginHandle, PluginCallback);
typedef bool(OST_PLUGIN_CALL* ost_fn_begin_write_qpf)(PluginHandle, const char16_t*);
typedef bool(OST_PLUGIN_CALL* ost_fn_write_qpf)(PluginHandle, const void*, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_need_save_qpf)(PluginHandle, bool);
typedef bool(OST_PLUGIN_CALL* ost_fn_save_file)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_need_save_changes)(PluginHandle, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_on_selection_change)(PluginHandle, PluginCallback);
typedef void(OST_PLUGIN_CALL* ost_fn_on_hover)(PluginHandle, PluginCallback);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_clicked_pos)(PluginHandle, PickPos*);
typedef void(OST_PLUGIN_CALL* ost_fn_get_hovered_pos)(PluginHandle, PickPos*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_hover_objects)(PluginHandle, const ObjectId*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_on_draw)(PluginHandle, PluginCallback);
typedef void(OST_PLUGIN_CALL* ost_fn_set_draw_object_id)(PluginHandle, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_on_draw_object_click)(PluginHandle, PluginCallback);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_draw_object_id)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_draw_point)(PluginHandle, const DrawPointInfo*);
typedef void(OST_PLUGIN_CALL* ost_fn_draw_line)(PluginHandle, const DrawLineInfo*);
typedef void(OST_PLUGIN_CALL* ost_fn_draw_sphere)(PluginHandle, const DrawSphereInfo*);
typedef void(OST_PLUGIN_CALL* ost_fn_load_icon_image)(PluginHandle, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_draw_icon)(PluginHandle, const DrawIconInfo*);
typedef void(OST_PLUGIN_CALL* ost_fn_draw_label)(PluginHandle, const DrawLabelInfo*);
typedef void(OST_PLUGIN_CALL* ost_fn_get_element_pos)(PluginHandle, ObjectPos*);
typedef const char16_t*(OST_PLUGIN_CALL* ost_fn_get_language)(PluginHandle);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_load_texts)(PluginHandle, const char16_t*);
typedef const char16_t*(OST_PLUGIN_CALL* ost_fn_get_text)(PluginHandle, const char*);
typedef const char16_t*(OST_PLUGIN_CALL* ost_fn_get_entity_type_name)(PluginHandle, const char*);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_tab)(PluginHandle, const char16_t*);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_group)(PluginHandle, int32_t, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_show_group)(PluginHandle, int32_t, bool);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_small_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_checkbox)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_radio_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_dropdown_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_sub_button)(PluginHandle, int32_t, bool);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_sub_button2)(PluginHandle, int32_t, bool, PluginCallback);
typedef void(OST_PLUGIN_CALL* ost_fn_add_button)(PluginHandle, int32_t, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_add_separator)(PluginHandle, int32_t, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_button_text)(PluginHandle, int32_t, const char16_t*, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_button_image)(PluginHandle, int32_t, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_button_small_image)(PluginHandle, int32_t, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_button_state)(PluginHandle, int32_t, bool, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_button_down)(PluginHandle, int32_t, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_set_button_guid)(PluginHandle, int32_t, const char*);
typedef void(OST_PLUGIN_CALL* ost_fn_enable_button)(PluginHandle, int32_t, bool);
typedef void(OST_PLUGIN_CALL* ost_fn_show_button)(PluginHandle, int32_t, bool);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_clicked_button)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_begin_control_group)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_on_context_menu)(PluginHandle, PluginCallback);
typedef void(OST_PLUGIN_CALL* ost_fn_add_context_button)(PluginHandle, int32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_gallery_button)(PluginHandle, int32_t, bool, PluginCallback);
typedef void(OST_PLUGIN_CALL* ost_fn_set_gallery_style)(PluginHandle, int32_t, int32_t, int32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_gallery_category)(PluginHandle, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_gallery_category_text)(PluginHandle, int32_t, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_gallery_category_style)(PluginHandle, int32_t, int32_t, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_delete_gallery_category)(PluginHandle, int32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_create_gallery_item)(PluginHandle, int32_t, PluginCallback);
typedef void(OST_PLUGIN_CALL* ost_fn_set_gallery_item_text)(PluginHandle, int32_t, const char16_t*, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_gallery_item_image)(PluginHandle, int32_t, const char16_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_delete_gallery_item)(PluginHandle, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_clear_gallery)(PluginHandle, int32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_on_gallery_item_context_menu)(PluginHandle, PluginCallback);
typedef bool(OST_PLUGIN_CALL* ost_fn_is_center_view)(PluginHandle);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_active_tab)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_on_tab_change)(PluginHandle, PluginCallback);
typedef uint32_t(OST_PLUGIN_CALL* ost_fn_get_gui_color)(PluginHandle, int32_t);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_gui_theme)(PluginHandle);
typedef void(OST_PLUGIN_CALL* ost_fn_get_view_rect)(PluginHandle, ViewRect*);
typedef void(OST_PLUGIN_CALL* ost_fn_show_ifc_structure_grid)(PluginHandle, bool);
typedef bool(OST_PLUGIN_CALL* ost_fn_is_touch_mode)(PluginHandle);
typedef int32_t(OST_PLUGIN_CALL* ost_fn_get_view_state)(PluginHandle, int32_t, void*, uint32_t);
typedef void(OST_PLUGIN_CALL* ost_fn_set_view_state)(PluginHandle, int32_t, const void*, uint32_t);
typedef bool(OST_PLUGIN_CALL* ost_fn_render_screenshot)(PluginHandle, uint32_t, uint32_t, uint8_t*);
typedef void(OST_PLUGIN_CALL* ost_fn_set_screenshot_style)(PluginHandle, int32_t);
typedef void*(OST_PLUGIN_CALL* ost_fn_debug_test)(PluginHandle, int32_t);
/* </signatures> */

#ifdef __cplusplus
}
#endif

#endif
