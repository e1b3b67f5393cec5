#ifndef CORVANE_PLUGIN_ABI_H
#define CORVANE_PLUGIN_ABI_H
/* The binary interface between Corvane View and its plug-ins: records, the plug-in handle, the
 * callback types, the functions a plug-in library exports and the functions the program exports.
 * C and C++. Plug-ins keep their own copy of this file and share no code with the program.
 *
 * Calling convention: the platform's C convention (System V on x86-64); PLUGIN_CALL is empty and
 * only marks the functions of the interface. Texts are UTF-16 (char16_t), zero-terminated; type
 * names and keys are 8-bit. bool is one byte. An ObjectId is passed by value. Window handles are
 * the native window ids, carried in a uintptr_t.
 *
 * Object identifiers. Every project and every product of the loaded model has an ObjectId: a
 * 64-bit FNV-1 style hash of its IFC GlobalId (offset basis 2166136261, prime 16777619, modulo
 * 2^64, XOR of each UTF-16 unit after the multiplication). A product merged from a later revision
 * n >= 1 hashes its GlobalId followed by the decimal digits of n. The same file gives the same ids
 * every time it is loaded. Two pseudo ids, fetched with get_selected_id and get_all_objects_id,
 * stand for the current selection and for all objects; they change with every model load (fetch
 * them again in the model-loaded callback) and are 0 while no model is loaded.
 *
 * Coordinates. Absolute points handed out or taken in are model coordinates including the model's
 * origin offset. An ObjectPos is relative to the minimum corner of its object's world box, so no
 * offset applies to it. Directions, normals, angles and sizes are never shifted.
 *
 * Arrays use two calls: with a null output pointer the function returns the number of elements a
 * full answer holds; with a buffer and a maximum m it writes at most m elements and returns the
 * number written (m = 0 writes nothing). The count written is the authoritative one.
 *
 * Ownership. Records are allocated by the caller. Texts handed out stay owned by the program and
 * stay valid while the model (or, for language texts, the table) is unchanged: copy what you
 * keep. Texts handed in are read during the call only, except the set_user_data pointer, which
 * the program keeps without reading it.
 *
 * Threads. Call any function from any thread. A call from another thread is carried to the main
 * thread and waits there without a time-out until the main thread runs it; a plug-in that makes
 * the main thread wait for one of its threads while that thread is inside such a call stops both.
 * The exception: once the program is shutting down, calls from other threads return zero at once,
 * so a plug-in may join its threads in on_plugin_unload. The functions marked "main thread only"
 * below return zero at once on other threads. Callbacks are always called on the main thread.
 *
 * Handles. A plug-in gets its handle in on_plugin_load. A null, unknown, stale or switched-off
 * handle makes every function return the zero of its result without any other effect.
 *
 * Objects and properties. get_all_objects lists every id once, in the model tree's order;
 * get_visible and get_active list ascending ids. The user-data pointer of an object is one for
 * all plug-ins and is never read by the program. An ObjectRef handle (materials, layers, zones)
 * is only compared with the program's own nodes; it is valid while the model stays loaded.
 * Unit texts of get_properties2 stay valid while the model stays. filter_properties with a null
 * buffer and no property name counts every child of each matching set, also children that make
 * no record; the count a buffer receives is the authoritative one. A null set name in a
 * PropertyFilter matches only the sets without a name. get_unit_factor is always 1.0: lengths
 * are handed out in metres.
 *
 * Project entries. begin_write_qpf and write_qpf work only inside the on_save_qpf callback;
 * the program's own entry names and names already written in that save are refused. read_qpf
 * returns 0 at the end of the entry and on an error alike: compare the total read with
 * get_qpf_size. load_ifc returns false inside a draw pass or any event callback; save_file
 * returns false inside on_save_qpf.
 *
 * debug_test(handle, 1) returns the program's ribbon widget as an untyped pointer; it is for
 * debugging only and not part of the stable interface.
 */

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#include <stddef.h>
#include <uchar.h>
#define PLUGIN_ABI_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#else
#include <cstddef>
#define PLUGIN_ABI_STATIC_ASSERT(cond, text) static_assert(cond, text)
#endif

#define PLUGIN_CALL
#define PLUGIN_API_VERSION_MAJOR 5
#define PLUGIN_API_VERSION_MINOR 16

/* The program's own code keeps these names in a namespace of its own. */
#if defined(__cplusplus) && defined(PLUGIN_ABI_NAMESPACE)
namespace PLUGIN_ABI_NAMESPACE {
#endif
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
  const char16_t* set_name;      /* null: the sets without a name */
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

#define PLUGIN_ABI_LAYOUT(type, size) \
  PLUGIN_ABI_STATIC_ASSERT(sizeof(type) == (size), #type " has the size of the interface")
#define PLUGIN_ABI_OFFSET(type, field, offset) \
  PLUGIN_ABI_STATIC_ASSERT(offsetof(type, field) == (offset), #type "." #field " sits where the interface puts it")

PLUGIN_ABI_LAYOUT(ApiVersion, 8);
PLUGIN_ABI_OFFSET(ApiVersion, major, 0);
PLUGIN_ABI_OFFSET(ApiVersion, minor, 4);
PLUGIN_ABI_LAYOUT(ObjectPos, 32);
PLUGIN_ABI_OFFSET(ObjectPos, id, 0);
PLUGIN_ABI_OFFSET(ObjectPos, x, 8);
PLUGIN_ABI_OFFSET(ObjectPos, y, 16);
PLUGIN_ABI_OFFSET(ObjectPos, z, 24);
PLUGIN_ABI_LAYOUT(CameraPos, 88);
PLUGIN_ABI_OFFSET(CameraPos, eye, 0);
PLUGIN_ABI_OFFSET(CameraPos, rotation, 24);
PLUGIN_ABI_OFFSET(CameraPos, zoom, 48);
PLUGIN_ABI_OFFSET(CameraPos, pivot, 56);
PLUGIN_ABI_OFFSET(CameraPos, projection, 80);
PLUGIN_ABI_LAYOUT(CameraDirection, 88);
PLUGIN_ABI_OFFSET(CameraDirection, eye, 0);
PLUGIN_ABI_OFFSET(CameraDirection, direction, 24);
PLUGIN_ABI_OFFSET(CameraDirection, up, 48);
PLUGIN_ABI_OFFSET(CameraDirection, scale, 72);
PLUGIN_ABI_OFFSET(CameraDirection, field_of_view, 80);
PLUGIN_ABI_LAYOUT(CuttingPlaneInfo, 48);
PLUGIN_ABI_OFFSET(CuttingPlaneInfo, normal, 0);
PLUGIN_ABI_OFFSET(CuttingPlaneInfo, point, 24);
PLUGIN_ABI_LAYOUT(ObjectState, 8);
PLUGIN_ABI_OFFSET(ObjectState, visibility, 0);
PLUGIN_ABI_OFFSET(ObjectState, active, 4);
PLUGIN_ABI_OFFSET(ObjectState, selected, 5);
PLUGIN_ABI_LAYOUT(PropertyQuery, 16);
PLUGIN_ABI_OFFSET(PropertyQuery, id, 0);
PLUGIN_ABI_OFFSET(PropertyQuery, set_index, 8);
PLUGIN_ABI_LAYOUT(GeometryTriangle, 96);
PLUGIN_ABI_OFFSET(GeometryTriangle, vertex, 0);
PLUGIN_ABI_OFFSET(GeometryTriangle, normal, 72);
PLUGIN_ABI_LAYOUT(MeasureInfo, 56);
PLUGIN_ABI_OFFSET(MeasureInfo, type, 0);
PLUGIN_ABI_OFFSET(MeasureInfo, value, 8);
PLUGIN_ABI_OFFSET(MeasureInfo, axes, 16);
PLUGIN_ABI_OFFSET(MeasureInfo, density, 40);
PLUGIN_ABI_OFFSET(MeasureInfo, mass_divisor, 48);
PLUGIN_ABI_LAYOUT(DrawPointInfo, 44);
PLUGIN_ABI_OFFSET(DrawPointInfo, pos, 0);
PLUGIN_ABI_OFFSET(DrawPointInfo, color, 32);
PLUGIN_ABI_OFFSET(DrawPointInfo, size, 36);
PLUGIN_ABI_OFFSET(DrawPointInfo, depth_mode, 40);
PLUGIN_ABI_LAYOUT(DrawLineInfo, 76);
PLUGIN_ABI_OFFSET(DrawLineInfo, from, 0);
PLUGIN_ABI_OFFSET(DrawLineInfo, to, 32);
PLUGIN_ABI_OFFSET(DrawLineInfo, color, 64);
PLUGIN_ABI_OFFSET(DrawLineInfo, width, 68);
PLUGIN_ABI_OFFSET(DrawLineInfo, stipple, 72);
PLUGIN_ABI_LAYOUT(DrawIconInfo, 44);
PLUGIN_ABI_OFFSET(DrawIconInfo, pos, 0);
PLUGIN_ABI_OFFSET(DrawIconInfo, icon, 32);
PLUGIN_ABI_OFFSET(DrawIconInfo, size, 36);
PLUGIN_ABI_OFFSET(DrawIconInfo, depth_mode, 40);
PLUGIN_ABI_LAYOUT(DrawSphereInfo, 40);
PLUGIN_ABI_OFFSET(DrawSphereInfo, center, 0);
PLUGIN_ABI_OFFSET(DrawSphereInfo, color, 32);
PLUGIN_ABI_OFFSET(DrawSphereInfo, radius, 36);
PLUGIN_ABI_LAYOUT(DrawPyramidInfo, 72);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, apex, 0);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, rotation_z, 32);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, rotation_y, 36);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, rotation_x, 40);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, length, 44);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, horizontal_angle, 48);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, vertical_angle, 52);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, face_color, 64);
PLUGIN_ABI_OFFSET(DrawPyramidInfo, edge_color, 68);
PLUGIN_ABI_LAYOUT(ViewRect, 16);
PLUGIN_ABI_OFFSET(ViewRect, left, 0);
PLUGIN_ABI_OFFSET(ViewRect, top, 4);
PLUGIN_ABI_OFFSET(ViewRect, right, 8);
PLUGIN_ABI_OFFSET(ViewRect, bottom, 12);
PLUGIN_ABI_LAYOUT(TabSheetChange, 8);
PLUGIN_ABI_OFFSET(TabSheetChange, sheet, 0);
PLUGIN_ABI_OFFSET(TabSheetChange, value, 4);
PLUGIN_ABI_LAYOUT(ObjectInfo, 48);
PLUGIN_ABI_OFFSET(ObjectInfo, kind, 0);
PLUGIN_ABI_OFFSET(ObjectInfo, sub_kind, 4);
PLUGIN_ABI_OFFSET(ObjectInfo, name, 8);
PLUGIN_ABI_OFFSET(ObjectInfo, description, 16);
PLUGIN_ABI_OFFSET(ObjectInfo, type_name, 24);
PLUGIN_ABI_OFFSET(ObjectInfo, step_id, 32);
PLUGIN_ABI_OFFSET(ObjectInfo, parent, 40);
PLUGIN_ABI_LAYOUT(ObjectInfo2, 48);
PLUGIN_ABI_OFFSET(ObjectInfo2, project, 0);
PLUGIN_ABI_OFFSET(ObjectInfo2, building, 8);
PLUGIN_ABI_OFFSET(ObjectInfo2, storey, 16);
PLUGIN_ABI_OFFSET(ObjectInfo2, tag, 24);
PLUGIN_ABI_OFFSET(ObjectInfo2, user_data, 32);
PLUGIN_ABI_OFFSET(ObjectInfo2, global_id, 40);
PLUGIN_ABI_LAYOUT(ObjectRef, 24);
PLUGIN_ABI_OFFSET(ObjectRef, handle, 0);
PLUGIN_ABI_OFFSET(ObjectRef, name, 8);
PLUGIN_ABI_OFFSET(ObjectRef, description, 16);
PLUGIN_ABI_LAYOUT(PropertySetInfo, 16);
PLUGIN_ABI_OFFSET(PropertySetInfo, index, 0);
PLUGIN_ABI_OFFSET(PropertySetInfo, name, 8);
PLUGIN_ABI_LAYOUT(PropertyFilter, 24);
PLUGIN_ABI_OFFSET(PropertyFilter, id, 0);
PLUGIN_ABI_OFFSET(PropertyFilter, set_name, 8);
PLUGIN_ABI_OFFSET(PropertyFilter, property_name, 16);
PLUGIN_ABI_LAYOUT(PropertyInfo, 32);
PLUGIN_ABI_OFFSET(PropertyInfo, set_index, 0);
PLUGIN_ABI_OFFSET(PropertyInfo, property_index, 4);
PLUGIN_ABI_OFFSET(PropertyInfo, name, 8);
PLUGIN_ABI_OFFSET(PropertyInfo, value_type, 16);
PLUGIN_ABI_OFFSET(PropertyInfo, value, 24);
PLUGIN_ABI_LAYOUT(PropertyInfo2, 48);
PLUGIN_ABI_OFFSET(PropertyInfo2, info, 0);
PLUGIN_ABI_OFFSET(PropertyInfo2, unit, 32);
PLUGIN_ABI_OFFSET(PropertyInfo2, zero, 40);
PLUGIN_ABI_LAYOUT(DrawLabelInfo, 64);
PLUGIN_ABI_OFFSET(DrawLabelInfo, rgb, 0);
PLUGIN_ABI_OFFSET(DrawLabelInfo, pos, 8);
PLUGIN_ABI_OFFSET(DrawLabelInfo, title, 40);
PLUGIN_ABI_OFFSET(DrawLabelInfo, text, 48);
PLUGIN_ABI_OFFSET(DrawLabelInfo, tail, 56);
PLUGIN_ABI_OFFSET(DrawLabelInfo, below, 60);
PLUGIN_ABI_LAYOUT(TabSheetPlacement, 24);
PLUGIN_ABI_OFFSET(TabSheetPlacement, tag, 0);
PLUGIN_ABI_OFFSET(TabSheetPlacement, window, 8);
PLUGIN_ABI_OFFSET(TabSheetPlacement, width, 16);
PLUGIN_ABI_OFFSET(TabSheetPlacement, height, 20);
PLUGIN_ABI_LAYOUT(PluginInfoStrings, 56);
PLUGIN_ABI_OFFSET(PluginInfoStrings, name, 0);
PLUGIN_ABI_OFFSET(PluginInfoStrings, description, 32);
PLUGIN_ABI_OFFSET(PluginInfoStrings, seventh, 48);
PLUGIN_ABI_STATIC_ASSERT(sizeof(bool) == 1, "bool is one byte");
PLUGIN_ABI_STATIC_ASSERT(sizeof(char16_t) == 2, "texts are UTF-16");
PLUGIN_ABI_STATIC_ASSERT(sizeof(PluginHandle) == sizeof(uintptr_t), "a handle is pointer-sized");

/* ---- callbacks the plug-in registers ---- */

typedef void(PLUGIN_CALL* PluginCallback)(void);
typedef void(PLUGIN_CALL* TabSheetChangeCallback)(const TabSheetChange* change);
typedef void(PLUGIN_CALL* TabSheetPlacementCallback)(const TabSheetPlacement* placement);

/* ---- functions a plug-in library exports, looked up by these names ---- */

/* Called first: the plug-in writes its own interface version into `plugin`. */
typedef void(PLUGIN_CALL* GetApiVersionFunction)(const ApiVersion* host, ApiVersion* plugin);
/* The plug-in sets the texts it has; the others stay null. */
typedef void(PLUGIN_CALL* GetPluginInfoFunction)(PluginInfoStrings* info);
/* The plug-in's start: its handle, the constant 1 and the main window's id. The plug-in's
 * functions called from here already work; events reach it only after it returns. */
typedef void(PLUGIN_CALL* OnPluginLoadFunction)(PluginHandle handle, int32_t one, uintptr_t window);
/* The plug-in's end; join the plug-in's own threads here. */
typedef void(PLUGIN_CALL* OnPluginUnloadFunction)(void);
/* Optional: the colour scheme or touch mode changed. */
typedef void(PLUGIN_CALL* OnGuiColorsChangeFunction)(void);

#define PLUGIN_EXPORT_GET_API_VERSION "get_api_verion"
#define PLUGIN_EXPORT_GET_PLUGIN_INFO "get_plugin_info"
#define PLUGIN_EXPORT_ON_PLUGIN_LOAD "on_plugin_load"
#define PLUGIN_EXPORT_ON_PLUGIN_UNLOAD "on_plugin_unload"
#define PLUGIN_EXPORT_ON_GUI_COLORS_CHANGE "on_gui_colors_change"

/* ---- functions the program exports ---- */
/* <exports> generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit */
/* Pointer types, for binding by name with dlsym. */
typedef ObjectId(PLUGIN_CALL* PluginFn_get_selected_id)(PluginHandle);
typedef ObjectId(PLUGIN_CALL* PluginFn_get_all_objects_id)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_set_color)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(PLUGIN_CALL* PluginFn_set_color_object)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(PLUGIN_CALL* PluginFn_set_default_color)(PluginHandle, ObjectId);
typedef void(PLUGIN_CALL* PluginFn_use_selection_color)(PluginHandle, bool);
typedef void(PLUGIN_CALL* PluginFn_set_visible)(PluginHandle, ObjectId, int32_t);
typedef void(PLUGIN_CALL* PluginFn_set_visible_object)(PluginHandle, ObjectId, int32_t);
typedef void(PLUGIN_CALL* PluginFn_set_visible_many)(PluginHandle, const ObjectId*, uint32_t, int32_t);
typedef void(PLUGIN_CALL* PluginFn_set_visible_many_objects)(PluginHandle, const ObjectId*, uint32_t, int32_t);
typedef void(PLUGIN_CALL* PluginFn_set_object_color)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(PLUGIN_CALL* PluginFn_set_object_color_rgb)(PluginHandle, ObjectId, uint32_t, bool);
typedef void(PLUGIN_CALL* PluginFn_set_object_default_color)(PluginHandle, ObjectId, bool);
typedef int32_t(PLUGIN_CALL* PluginFn_get_object_color)(PluginHandle, ObjectId, uint8_t*);
typedef void(PLUGIN_CALL* PluginFn_set_object_visible)(PluginHandle, ObjectId, int32_t, bool);
typedef void(PLUGIN_CALL* PluginFn_set_object_active)(PluginHandle, ObjectId, bool, bool);
typedef void(PLUGIN_CALL* PluginFn_select)(PluginHandle, ObjectId, bool);
typedef void(PLUGIN_CALL* PluginFn_unselect_openings)(PluginHandle, ObjectId);
typedef void(PLUGIN_CALL* PluginFn_select_many)(PluginHandle, const ObjectId*, uint32_t, int32_t);
typedef void(PLUGIN_CALL* PluginFn_apply_select_rules)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_zoom_to)(PluginHandle, ObjectId);
typedef void(PLUGIN_CALL* PluginFn_zoom_to_box)(PluginHandle, const ObjectPos*, const ObjectPos*);
typedef void(PLUGIN_CALL* PluginFn_get_camera_pos)(PluginHandle, CameraPos*);
typedef void(PLUGIN_CALL* PluginFn_set_camera_pos)(PluginHandle, const CameraPos*);
typedef void(PLUGIN_CALL* PluginFn_get_direction_camera)(PluginHandle, CameraDirection*);
typedef void(PLUGIN_CALL* PluginFn_set_direction_camera)(PluginHandle, const CameraDirection*);
typedef void(PLUGIN_CALL* PluginFn_invalidate)(PluginHandle);
typedef double(PLUGIN_CALL* PluginFn_get_draw_time)(PluginHandle);
typedef int32_t(PLUGIN_CALL* PluginFn_get_all_objects)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_selected)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_visible)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_active)(PluginHandle, ObjectId*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_get_object_state)(PluginHandle, const ObjectId*, ObjectState*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_is_visible)(PluginHandle, ObjectId);
typedef int32_t(PLUGIN_CALL* PluginFn_is_transparent)(PluginHandle, ObjectId);
typedef int32_t(PLUGIN_CALL* PluginFn_is_selected)(PluginHandle, ObjectId);
typedef int32_t(PLUGIN_CALL* PluginFn_is_active)(PluginHandle, ObjectId);
typedef int32_t(PLUGIN_CALL* PluginFn_has_representation)(PluginHandle, ObjectId);
typedef bool(PLUGIN_CALL* PluginFn_get_bounds)(PluginHandle, ObjectId, double*);
typedef int32_t(PLUGIN_CALL* PluginFn_get_childs)(PluginHandle, ObjectId, ObjectId*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_get_object_info)(PluginHandle, const ObjectId*, ObjectInfo*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_set_user_data)(PluginHandle, ObjectId, const char16_t*, bool);
typedef const char16_t*(PLUGIN_CALL* PluginFn_get_user_data)(PluginHandle, ObjectId);
typedef ObjectId(PLUGIN_CALL* PluginFn_get_project)(PluginHandle, ObjectId);
typedef ObjectId(PLUGIN_CALL* PluginFn_get_building)(PluginHandle, ObjectId);
typedef ObjectId(PLUGIN_CALL* PluginFn_get_storey)(PluginHandle, ObjectId);
typedef ObjectId(PLUGIN_CALL* PluginFn_get_parent)(PluginHandle, ObjectId);
typedef void(PLUGIN_CALL* PluginFn_get_object_info2)(PluginHandle, const ObjectId*, ObjectInfo2*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_object_materials)(PluginHandle, ObjectId, ObjectRef*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_layers)(PluginHandle, ObjectRef*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_layer_objects)(PluginHandle, uint64_t, ObjectId*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_zones)(PluginHandle, ObjectRef*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_zone_objects)(PluginHandle, uint64_t, ObjectId*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_property_sets)(PluginHandle, ObjectId, PropertySetInfo*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_properties)(PluginHandle, const PropertyQuery*, PropertyInfo*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_properties2)(PluginHandle, const PropertyQuery*, PropertyInfo2*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_filter_properties)(PluginHandle, const PropertyFilter*, PropertyInfo*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_select_property)(PluginHandle, int32_t, int32_t, bool);
typedef double(PLUGIN_CALL* PluginFn_get_unit_factor)(PluginHandle);
typedef int32_t(PLUGIN_CALL* PluginFn_first_geometry)(PluginHandle, ObjectId);
typedef int32_t(PLUGIN_CALL* PluginFn_get_geometry)(PluginHandle, GeometryTriangle*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_next_geometry)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_on_measure_change)(PluginHandle, PluginCallback);
typedef void(PLUGIN_CALL* PluginFn_on_tab_sheet_placement)(PluginHandle, TabSheetPlacementCallback);
typedef void(PLUGIN_CALL* PluginFn_on_tab_sheet_change)(PluginHandle, TabSheetChangeCallback);
typedef void(PLUGIN_CALL* PluginFn_get_measure)(PluginHandle, MeasureInfo*);
typedef int32_t(PLUGIN_CALL* PluginFn_get_measure_objects)(PluginHandle, ObjectId*, uint32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_measure_elements)(PluginHandle, double*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_clear_measure)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_set_measure_type)(PluginHandle, int32_t, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_measure_state)(PluginHandle, void*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_set_measure_state)(PluginHandle, int32_t, const void*, uint32_t);
typedef double(PLUGIN_CALL* PluginFn_get_volume)(PluginHandle, ObjectId);
typedef double(PLUGIN_CALL* PluginFn_get_total_area)(PluginHandle, ObjectId);
typedef const char16_t*(PLUGIN_CALL* PluginFn_get_loaded_ifc_path)(PluginHandle);
typedef bool(PLUGIN_CALL* PluginFn_load_ifc)(PluginHandle, const char16_t*);
typedef ObjectId(PLUGIN_CALL* PluginFn_calculate_object_id)(PluginHandle, const char*);
typedef void(PLUGIN_CALL* PluginFn_on_model_load)(PluginHandle, PluginCallback);
typedef bool(PLUGIN_CALL* PluginFn_file_was_added)(PluginHandle);
typedef bool(PLUGIN_CALL* PluginFn_save_file)(PluginHandle);
typedef bool(PLUGIN_CALL* PluginFn_begin_read_qpf)(PluginHandle, const char16_t*);
typedef int32_t(PLUGIN_CALL* PluginFn_read_qpf)(PluginHandle, void*, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_qpf_size)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_on_save_qpf)(PluginHandle, PluginCallback);
typedef bool(PLUGIN_CALL* PluginFn_begin_write_qpf)(PluginHandle, const char16_t*);
typedef bool(PLUGIN_CALL* PluginFn_write_qpf)(PluginHandle, const void*, int32_t);
typedef void(PLUGIN_CALL* PluginFn_need_save_changes)(PluginHandle, bool);
typedef void(PLUGIN_CALL* PluginFn_need_save_qpf)(PluginHandle, bool);
typedef void(PLUGIN_CALL* PluginFn_on_selection_change)(PluginHandle, PluginCallback);
typedef int32_t(PLUGIN_CALL* PluginFn_get_clicked_pos)(PluginHandle, PickPos*);
typedef void(PLUGIN_CALL* PluginFn_on_hover)(PluginHandle, PluginCallback);
typedef void(PLUGIN_CALL* PluginFn_set_hover_objects)(PluginHandle, const ObjectId*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_get_hovered_pos)(PluginHandle, PickPos*);
typedef void(PLUGIN_CALL* PluginFn_on_draw)(PluginHandle, PluginCallback);
typedef void(PLUGIN_CALL* PluginFn_set_draw_object_id)(PluginHandle, int32_t);
typedef void(PLUGIN_CALL* PluginFn_on_draw_object_click)(PluginHandle, PluginCallback);
typedef int32_t(PLUGIN_CALL* PluginFn_get_draw_object_id)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_draw_point)(PluginHandle, const DrawPointInfo*);
typedef void(PLUGIN_CALL* PluginFn_draw_line)(PluginHandle, const DrawLineInfo*);
typedef void(PLUGIN_CALL* PluginFn_draw_sphere)(PluginHandle, const DrawSphereInfo*);
typedef void(PLUGIN_CALL* PluginFn_draw_pyramid)(PluginHandle, const DrawPyramidInfo*);
typedef void(PLUGIN_CALL* PluginFn_load_icon_image)(PluginHandle, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_draw_icon)(PluginHandle, const DrawIconInfo*);
typedef void(PLUGIN_CALL* PluginFn_draw_label)(PluginHandle, const DrawLabelInfo*);
typedef void(PLUGIN_CALL* PluginFn_get_element_pos)(PluginHandle, ObjectPos*);
typedef const char16_t*(PLUGIN_CALL* PluginFn_get_language)(PluginHandle);
typedef int32_t(PLUGIN_CALL* PluginFn_load_texts)(PluginHandle, const char16_t*);
typedef const char16_t*(PLUGIN_CALL* PluginFn_get_text)(PluginHandle, const char*);
typedef const char16_t*(PLUGIN_CALL* PluginFn_get_entity_type_name)(PluginHandle, const char*);
typedef int32_t(PLUGIN_CALL* PluginFn_create_tab_sheet)(PluginHandle, const char16_t*, bool);
typedef void(PLUGIN_CALL* PluginFn_activate_tab_sheet)(PluginHandle, int32_t);
typedef void(PLUGIN_CALL* PluginFn_close_tab_sheet)(PluginHandle, int32_t);
typedef void(PLUGIN_CALL* PluginFn_show_tab_sheet)(PluginHandle, int32_t, bool);
typedef bool(PLUGIN_CALL* PluginFn_is_active_tab_sheet)(PluginHandle, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_create_tab)(PluginHandle, const char16_t*);
typedef int32_t(PLUGIN_CALL* PluginFn_create_group)(PluginHandle, int32_t, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_show_group)(PluginHandle, int32_t, bool);
typedef int32_t(PLUGIN_CALL* PluginFn_create_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(PLUGIN_CALL* PluginFn_create_small_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(PLUGIN_CALL* PluginFn_create_checkbox)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(PLUGIN_CALL* PluginFn_create_radio_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(PLUGIN_CALL* PluginFn_create_dropdown_button)(PluginHandle, int32_t, PluginCallback);
typedef int32_t(PLUGIN_CALL* PluginFn_create_sub_button)(PluginHandle, int32_t, bool);
typedef int32_t(PLUGIN_CALL* PluginFn_create_sub_button2)(PluginHandle, int32_t, bool, PluginCallback);
typedef void(PLUGIN_CALL* PluginFn_add_button)(PluginHandle, int32_t, int32_t);
typedef void(PLUGIN_CALL* PluginFn_add_separator)(PluginHandle, int32_t, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_set_button_text)(PluginHandle, int32_t, const char16_t*, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_set_button_image)(PluginHandle, int32_t, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_set_button_small_image)(PluginHandle, int32_t, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_set_button_state)(PluginHandle, int32_t, bool, bool);
typedef void(PLUGIN_CALL* PluginFn_set_button_down)(PluginHandle, int32_t, bool);
typedef void(PLUGIN_CALL* PluginFn_set_button_guid)(PluginHandle, int32_t, const char*);
typedef void(PLUGIN_CALL* PluginFn_enable_button)(PluginHandle, int32_t, bool);
typedef void(PLUGIN_CALL* PluginFn_show_button)(PluginHandle, int32_t, bool);
typedef int32_t(PLUGIN_CALL* PluginFn_clicked_button)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_begin_control_group)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_on_context_menu)(PluginHandle, PluginCallback);
typedef void(PLUGIN_CALL* PluginFn_add_context_button)(PluginHandle, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_create_gallery_button)(PluginHandle, int32_t, bool, PluginCallback);
typedef void(PLUGIN_CALL* PluginFn_set_gallery_style)(PluginHandle, int32_t, int32_t, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_create_gallery_category)(PluginHandle, int32_t);
typedef void(PLUGIN_CALL* PluginFn_set_gallery_category_text)(PluginHandle, int32_t, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_set_gallery_category_style)(PluginHandle, int32_t, int32_t, int32_t);
typedef void(PLUGIN_CALL* PluginFn_delete_gallery_category)(PluginHandle, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_create_gallery_item)(PluginHandle, int32_t, PluginCallback);
typedef void(PLUGIN_CALL* PluginFn_set_gallery_item_text)(PluginHandle, int32_t, const char16_t*, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_set_gallery_item_image)(PluginHandle, int32_t, const char16_t*);
typedef void(PLUGIN_CALL* PluginFn_delete_gallery_item)(PluginHandle, int32_t);
typedef void(PLUGIN_CALL* PluginFn_clear_gallery)(PluginHandle, int32_t);
typedef void(PLUGIN_CALL* PluginFn_on_gallery_item_context_menu)(PluginHandle, PluginCallback);
typedef bool(PLUGIN_CALL* PluginFn_is_center_view)(PluginHandle);
typedef int32_t(PLUGIN_CALL* PluginFn_get_active_tab)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_on_tab_change)(PluginHandle, PluginCallback);
typedef uint32_t(PLUGIN_CALL* PluginFn_get_gui_color)(PluginHandle, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_gui_theme)(PluginHandle);
typedef void(PLUGIN_CALL* PluginFn_get_view_rect)(PluginHandle, ViewRect*);
typedef void(PLUGIN_CALL* PluginFn_show_ifc_structure_grid)(PluginHandle, bool);
typedef bool(PLUGIN_CALL* PluginFn_is_touch_mode)(PluginHandle);
typedef int32_t(PLUGIN_CALL* PluginFn_get_view_state)(PluginHandle, int32_t, void*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_set_view_state)(PluginHandle, int32_t, const void*, uint32_t);
typedef bool(PLUGIN_CALL* PluginFn_render_screenshot)(PluginHandle, uint32_t, uint32_t, uint8_t*);
typedef void(PLUGIN_CALL* PluginFn_set_screenshot_style)(PluginHandle, int32_t);
typedef void(PLUGIN_CALL* PluginFn_set_rendering_window)(PluginHandle, uint64_t);
typedef void(PLUGIN_CALL* PluginFn_rendering_window_set_size)(PluginHandle, uint32_t, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_close_application)(PluginHandle);
typedef void*(PLUGIN_CALL* PluginFn_debug_test)(PluginHandle, int32_t);
typedef int32_t(PLUGIN_CALL* PluginFn_get_cutting_planes)(PluginHandle, CuttingPlaneInfo*, uint32_t);
typedef void(PLUGIN_CALL* PluginFn_set_cutting_planes)(PluginHandle, const CuttingPlaneInfo*, uint32_t);

/* A C++ unit that includes <sys/select.h> (glibc's <cstdlib> does) cannot also declare
 * select: define PLUGIN_ABI_NO_PROTOTYPES there and bind the functions by name. */
#ifndef PLUGIN_ABI_NO_PROTOTYPES
ObjectId PLUGIN_CALL get_selected_id(PluginHandle plugin);
ObjectId PLUGIN_CALL get_all_objects_id(PluginHandle plugin);
void PLUGIN_CALL set_color(PluginHandle plugin, ObjectId id, uint32_t color, bool transparent);
void PLUGIN_CALL set_color_object(PluginHandle plugin, ObjectId id, uint32_t color, bool transparent);
void PLUGIN_CALL set_default_color(PluginHandle plugin, ObjectId id);
void PLUGIN_CALL use_selection_color(PluginHandle plugin, bool on);
void PLUGIN_CALL set_visible(PluginHandle plugin, ObjectId id, int32_t visibility);
void PLUGIN_CALL set_visible_object(PluginHandle plugin, ObjectId id, int32_t visibility);
void PLUGIN_CALL set_visible_many(PluginHandle plugin, const ObjectId* ids, uint32_t count, int32_t visibility);
void PLUGIN_CALL set_visible_many_objects(PluginHandle plugin, const ObjectId* ids, uint32_t count, int32_t visibility);
void PLUGIN_CALL set_object_color(PluginHandle plugin, ObjectId id, uint32_t color, bool recursive);
void PLUGIN_CALL set_object_color_rgb(PluginHandle plugin, ObjectId id, uint32_t color, bool recursive);
void PLUGIN_CALL set_object_default_color(PluginHandle plugin, ObjectId id, bool recursive);
int32_t PLUGIN_CALL get_object_color(PluginHandle plugin, ObjectId id, uint8_t* rgba);
void PLUGIN_CALL set_object_visible(PluginHandle plugin, ObjectId id, int32_t visibility, bool recursive);
void PLUGIN_CALL set_object_active(PluginHandle plugin, ObjectId id, bool active, bool recursive);
void PLUGIN_CALL select(PluginHandle plugin, ObjectId id, bool selected);
void PLUGIN_CALL unselect_openings(PluginHandle plugin, ObjectId id);
void PLUGIN_CALL select_many(PluginHandle plugin, const ObjectId* ids, uint32_t count, int32_t mode);
void PLUGIN_CALL apply_select_rules(PluginHandle plugin);
void PLUGIN_CALL zoom_to(PluginHandle plugin, ObjectId id);
void PLUGIN_CALL zoom_to_box(PluginHandle plugin, const ObjectPos* a, const ObjectPos* b);
void PLUGIN_CALL get_camera_pos(PluginHandle plugin, CameraPos* out);
void PLUGIN_CALL set_camera_pos(PluginHandle plugin, const CameraPos* camera);
void PLUGIN_CALL get_direction_camera(PluginHandle plugin, CameraDirection* out);
void PLUGIN_CALL set_direction_camera(PluginHandle plugin, const CameraDirection* camera);
void PLUGIN_CALL invalidate(PluginHandle plugin);
double PLUGIN_CALL get_draw_time(PluginHandle plugin);
int32_t PLUGIN_CALL get_all_objects(PluginHandle plugin, ObjectId* out, uint32_t max);
int32_t PLUGIN_CALL get_selected(PluginHandle plugin, ObjectId* out, uint32_t max);
int32_t PLUGIN_CALL get_visible(PluginHandle plugin, ObjectId* out, uint32_t max);
int32_t PLUGIN_CALL get_active(PluginHandle plugin, ObjectId* out, uint32_t max);
void PLUGIN_CALL get_object_state(PluginHandle plugin, const ObjectId* ids, ObjectState* out, uint32_t count);
int32_t PLUGIN_CALL is_visible(PluginHandle plugin, ObjectId id);
int32_t PLUGIN_CALL is_transparent(PluginHandle plugin, ObjectId id);
int32_t PLUGIN_CALL is_selected(PluginHandle plugin, ObjectId id);
int32_t PLUGIN_CALL is_active(PluginHandle plugin, ObjectId id);
int32_t PLUGIN_CALL has_representation(PluginHandle plugin, ObjectId id);
bool PLUGIN_CALL get_bounds(PluginHandle plugin, ObjectId id, double* out);
int32_t PLUGIN_CALL get_childs(PluginHandle plugin, ObjectId id, ObjectId* out, uint32_t max);
void PLUGIN_CALL get_object_info(PluginHandle plugin, const ObjectId* ids, ObjectInfo* out, uint32_t count);
void PLUGIN_CALL set_user_data(PluginHandle plugin, ObjectId id, const char16_t* data, bool recursive);
const char16_t* PLUGIN_CALL get_user_data(PluginHandle plugin, ObjectId id);
ObjectId PLUGIN_CALL get_project(PluginHandle plugin, ObjectId id);
ObjectId PLUGIN_CALL get_building(PluginHandle plugin, ObjectId id);
ObjectId PLUGIN_CALL get_storey(PluginHandle plugin, ObjectId id);
ObjectId PLUGIN_CALL get_parent(PluginHandle plugin, ObjectId id);
void PLUGIN_CALL get_object_info2(PluginHandle plugin, const ObjectId* ids, ObjectInfo2* out, uint32_t count);
int32_t PLUGIN_CALL get_object_materials(PluginHandle plugin, ObjectId id, ObjectRef* out, uint32_t max);
int32_t PLUGIN_CALL get_layers(PluginHandle plugin, ObjectRef* out, uint32_t max);
int32_t PLUGIN_CALL get_layer_objects(PluginHandle plugin, uint64_t layer, ObjectId* out, uint32_t max);
int32_t PLUGIN_CALL get_zones(PluginHandle plugin, ObjectRef* out, uint32_t max);
int32_t PLUGIN_CALL get_zone_objects(PluginHandle plugin, uint64_t zone, ObjectId* out, uint32_t max);
int32_t PLUGIN_CALL get_property_sets(PluginHandle plugin, ObjectId id, PropertySetInfo* out, uint32_t max);
int32_t PLUGIN_CALL get_properties(PluginHandle plugin, const PropertyQuery* query, PropertyInfo* out, uint32_t max);
int32_t PLUGIN_CALL get_properties2(PluginHandle plugin, const PropertyQuery* query, PropertyInfo2* out, uint32_t max);
int32_t PLUGIN_CALL filter_properties(PluginHandle plugin, const PropertyFilter* filter, PropertyInfo* out, uint32_t max);
void PLUGIN_CALL select_property(PluginHandle plugin, int32_t set_index, int32_t property_index, bool value_column);
double PLUGIN_CALL get_unit_factor(PluginHandle plugin);
int32_t PLUGIN_CALL first_geometry(PluginHandle plugin, ObjectId id);
int32_t PLUGIN_CALL get_geometry(PluginHandle plugin, GeometryTriangle* out, uint32_t max);
int32_t PLUGIN_CALL next_geometry(PluginHandle plugin);
void PLUGIN_CALL on_measure_change(PluginHandle plugin, PluginCallback callback);
void PLUGIN_CALL on_tab_sheet_placement(PluginHandle plugin, TabSheetPlacementCallback callback);
void PLUGIN_CALL on_tab_sheet_change(PluginHandle plugin, TabSheetChangeCallback callback);
void PLUGIN_CALL get_measure(PluginHandle plugin, MeasureInfo* out);
int32_t PLUGIN_CALL get_measure_objects(PluginHandle plugin, ObjectId* out, uint32_t max);
int32_t PLUGIN_CALL get_measure_elements(PluginHandle plugin, double* out, uint32_t max);
void PLUGIN_CALL clear_measure(PluginHandle plugin);
void PLUGIN_CALL set_measure_type(PluginHandle plugin, int32_t type, int32_t unused);
int32_t PLUGIN_CALL get_measure_state(PluginHandle plugin, void* buffer, uint32_t size);
void PLUGIN_CALL set_measure_state(PluginHandle plugin, int32_t refresh, const void* blob, uint32_t size);
double PLUGIN_CALL get_volume(PluginHandle plugin, ObjectId id);
double PLUGIN_CALL get_total_area(PluginHandle plugin, ObjectId id);
const char16_t* PLUGIN_CALL get_loaded_ifc_path(PluginHandle plugin);
bool PLUGIN_CALL load_ifc(PluginHandle plugin, const char16_t* path);
ObjectId PLUGIN_CALL calculate_object_id(PluginHandle plugin, const char* global_id);
void PLUGIN_CALL on_model_load(PluginHandle plugin, PluginCallback callback);
bool PLUGIN_CALL file_was_added(PluginHandle plugin);  /* main thread only */
bool PLUGIN_CALL save_file(PluginHandle plugin);
bool PLUGIN_CALL begin_read_qpf(PluginHandle plugin, const char16_t* entry);  /* main thread only */
int32_t PLUGIN_CALL read_qpf(PluginHandle plugin, void* buffer, int32_t length);  /* main thread only */
int32_t PLUGIN_CALL get_qpf_size(PluginHandle plugin);  /* main thread only */
void PLUGIN_CALL on_save_qpf(PluginHandle plugin, PluginCallback callback);
bool PLUGIN_CALL begin_write_qpf(PluginHandle plugin, const char16_t* entry);  /* main thread only */
bool PLUGIN_CALL write_qpf(PluginHandle plugin, const void* buffer, int32_t length);  /* main thread only */
void PLUGIN_CALL need_save_changes(PluginHandle plugin, bool value);  /* runs on the calling thread */
void PLUGIN_CALL need_save_qpf(PluginHandle plugin, bool value);  /* runs on the calling thread */
void PLUGIN_CALL on_selection_change(PluginHandle plugin, PluginCallback callback);
int32_t PLUGIN_CALL get_clicked_pos(PluginHandle plugin, PickPos* out);  /* main thread only */
void PLUGIN_CALL on_hover(PluginHandle plugin, PluginCallback callback);
void PLUGIN_CALL set_hover_objects(PluginHandle plugin, const ObjectId* ids, uint32_t count);  /* main thread only */
void PLUGIN_CALL get_hovered_pos(PluginHandle plugin, PickPos* out);  /* main thread only */
void PLUGIN_CALL on_draw(PluginHandle plugin, PluginCallback callback);
void PLUGIN_CALL set_draw_object_id(PluginHandle plugin, int32_t id);  /* main thread only */
void PLUGIN_CALL on_draw_object_click(PluginHandle plugin, PluginCallback callback);
int32_t PLUGIN_CALL get_draw_object_id(PluginHandle plugin);  /* main thread only */
void PLUGIN_CALL draw_point(PluginHandle plugin, const DrawPointInfo* info);  /* main thread only */
void PLUGIN_CALL draw_line(PluginHandle plugin, const DrawLineInfo* info);  /* main thread only */
void PLUGIN_CALL draw_sphere(PluginHandle plugin, const DrawSphereInfo* info);  /* main thread only */
void PLUGIN_CALL draw_pyramid(PluginHandle plugin, const DrawPyramidInfo* info);  /* main thread only */
void PLUGIN_CALL load_icon_image(PluginHandle plugin, const char16_t* path);
void PLUGIN_CALL draw_icon(PluginHandle plugin, const DrawIconInfo* info);  /* main thread only */
void PLUGIN_CALL draw_label(PluginHandle plugin, const DrawLabelInfo* info);  /* main thread only */
void PLUGIN_CALL get_element_pos(PluginHandle plugin, ObjectPos* pos);
const char16_t* PLUGIN_CALL get_language(PluginHandle plugin);
int32_t PLUGIN_CALL load_texts(PluginHandle plugin, const char16_t* path);
const char16_t* PLUGIN_CALL get_text(PluginHandle plugin, const char* key);
const char16_t* PLUGIN_CALL get_entity_type_name(PluginHandle plugin, const char* key);
int32_t PLUGIN_CALL create_tab_sheet(PluginHandle plugin, const char16_t* caption, bool closable);
void PLUGIN_CALL activate_tab_sheet(PluginHandle plugin, int32_t sheet);
void PLUGIN_CALL close_tab_sheet(PluginHandle plugin, int32_t sheet);
void PLUGIN_CALL show_tab_sheet(PluginHandle plugin, int32_t sheet, bool shown);
bool PLUGIN_CALL is_active_tab_sheet(PluginHandle plugin, int32_t sheet);
int32_t PLUGIN_CALL create_tab(PluginHandle plugin, const char16_t* caption);
int32_t PLUGIN_CALL create_group(PluginHandle plugin, int32_t tab, const char16_t* caption);
void PLUGIN_CALL show_group(PluginHandle plugin, int32_t group, bool visible);
int32_t PLUGIN_CALL create_button(PluginHandle plugin, int32_t group, PluginCallback callback);
int32_t PLUGIN_CALL create_small_button(PluginHandle plugin, int32_t group, PluginCallback callback);
int32_t PLUGIN_CALL create_checkbox(PluginHandle plugin, int32_t group, PluginCallback callback);
int32_t PLUGIN_CALL create_radio_button(PluginHandle plugin, int32_t group, PluginCallback callback);
int32_t PLUGIN_CALL create_dropdown_button(PluginHandle plugin, int32_t group, PluginCallback callback);
int32_t PLUGIN_CALL create_sub_button(PluginHandle plugin, int32_t group, bool small);
int32_t PLUGIN_CALL create_sub_button2(PluginHandle plugin, int32_t group, bool small, PluginCallback callback);
void PLUGIN_CALL add_button(PluginHandle plugin, int32_t parent, int32_t child);
void PLUGIN_CALL add_separator(PluginHandle plugin, int32_t parent, const char16_t* caption);
void PLUGIN_CALL set_button_text(PluginHandle plugin, int32_t item, const char16_t* caption, const char16_t* hint);
void PLUGIN_CALL set_button_image(PluginHandle plugin, int32_t item, const char16_t* path);
void PLUGIN_CALL set_button_small_image(PluginHandle plugin, int32_t item, const char16_t* path);
void PLUGIN_CALL set_button_state(PluginHandle plugin, int32_t item, bool enabled, bool on);
void PLUGIN_CALL set_button_down(PluginHandle plugin, int32_t item, bool on);
void PLUGIN_CALL set_button_guid(PluginHandle plugin, int32_t item, const char* guid);
void PLUGIN_CALL enable_button(PluginHandle plugin, int32_t item, bool enabled);
void PLUGIN_CALL show_button(PluginHandle plugin, int32_t item, bool visible);
int32_t PLUGIN_CALL clicked_button(PluginHandle plugin);  /* main thread only */
void PLUGIN_CALL begin_control_group(PluginHandle plugin);
void PLUGIN_CALL on_context_menu(PluginHandle plugin, PluginCallback callback);
void PLUGIN_CALL add_context_button(PluginHandle plugin, int32_t item);  /* main thread only */
int32_t PLUGIN_CALL create_gallery_button(PluginHandle plugin, int32_t group, bool small, PluginCallback callback);
void PLUGIN_CALL set_gallery_style(PluginHandle plugin, int32_t gallery, int32_t columns, int32_t unused);
int32_t PLUGIN_CALL create_gallery_category(PluginHandle plugin, int32_t gallery);
void PLUGIN_CALL set_gallery_category_text(PluginHandle plugin, int32_t category, const char16_t* caption);
void PLUGIN_CALL set_gallery_category_style(PluginHandle plugin, int32_t category, int32_t text_kind, int32_t image_position);
void PLUGIN_CALL delete_gallery_category(PluginHandle plugin, int32_t category);
int32_t PLUGIN_CALL create_gallery_item(PluginHandle plugin, int32_t category, PluginCallback callback);
void PLUGIN_CALL set_gallery_item_text(PluginHandle plugin, int32_t item, const char16_t* caption, const char16_t* description);
void PLUGIN_CALL set_gallery_item_image(PluginHandle plugin, int32_t item, const char16_t* path);
void PLUGIN_CALL delete_gallery_item(PluginHandle plugin, int32_t item);
void PLUGIN_CALL clear_gallery(PluginHandle plugin, int32_t gallery);
void PLUGIN_CALL on_gallery_item_context_menu(PluginHandle plugin, PluginCallback callback);
bool PLUGIN_CALL is_center_view(PluginHandle plugin);
int32_t PLUGIN_CALL get_active_tab(PluginHandle plugin);
void PLUGIN_CALL on_tab_change(PluginHandle plugin, PluginCallback callback);
uint32_t PLUGIN_CALL get_gui_color(PluginHandle plugin, int32_t index);
int32_t PLUGIN_CALL get_gui_theme(PluginHandle plugin);
void PLUGIN_CALL get_view_rect(PluginHandle plugin, ViewRect* out);
void PLUGIN_CALL show_ifc_structure_grid(PluginHandle plugin, bool with_properties);
bool PLUGIN_CALL is_touch_mode(PluginHandle plugin);
int32_t PLUGIN_CALL get_view_state(PluginHandle plugin, int32_t unused, void* buffer, uint32_t size);
void PLUGIN_CALL set_view_state(PluginHandle plugin, int32_t unused, const void* blob, uint32_t size);
bool PLUGIN_CALL render_screenshot(PluginHandle plugin, uint32_t width, uint32_t height, uint8_t* pixels);
void PLUGIN_CALL set_screenshot_style(PluginHandle plugin, int32_t style);
void PLUGIN_CALL set_rendering_window(PluginHandle plugin, uint64_t window);  /* no effect */
void PLUGIN_CALL rendering_window_set_size(PluginHandle plugin, uint32_t width, uint32_t height);  /* no effect */
void PLUGIN_CALL close_application(PluginHandle plugin);  /* no effect */
void* PLUGIN_CALL debug_test(PluginHandle plugin, int32_t code);  /* runs on the calling thread */
int32_t PLUGIN_CALL get_cutting_planes(PluginHandle plugin, CuttingPlaneInfo* out, uint32_t max);
void PLUGIN_CALL set_cutting_planes(PluginHandle plugin, const CuttingPlaneInfo* planes, uint32_t count);
#endif
/* </exports> */

#ifdef __cplusplus
}
#endif
#if defined(__cplusplus) && defined(PLUGIN_ABI_NAMESPACE)
}
#endif

#endif
