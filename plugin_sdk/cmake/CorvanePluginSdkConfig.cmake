# The Corvane View plug-in SDK: find_package(CorvanePluginSdk) gives the INTERFACE target
# CorvanePluginSdk::plugin_base. Link a MODULE library to it and set PREFIX "".
get_filename_component(_corvane_sdk_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/corvane_plugin_sdk_target.cmake")
if(NOT TARGET CorvanePluginSdk::plugin_base)
  corvane_plugin_sdk_target(CorvanePluginSdk::plugin_base
    "${_corvane_sdk_prefix}/include"
    "${_corvane_sdk_prefix}/share/CorvanePluginSdk/src"
    "${_corvane_sdk_prefix}/share/CorvanePluginSdk/ost_plugin.map")
endif()
set(CorvanePluginSdk_FOUND TRUE)
