# corvane_plugin_sdk_target(<target> <include dir> <source dir> <version script>): the plug-in
# library as an INTERFACE target. Its sources are compiled into each plug-in, so the exports and
# the load hook land in the plug-in itself. Only the five exports leave the plug-in: the version
# script hides the rest, -fno-gnu-unique keeps the library unloadable (GCC: a unique symbol would pin
# it in memory after dlclose; clang makes none).
function(corvane_plugin_sdk_target target include_dir source_dir version_script)
  if(target MATCHES "::")
    add_library(${target} INTERFACE IMPORTED)
  else()
    add_library(${target} INTERFACE)
  endif()
  target_include_directories(${target} INTERFACE "${include_dir}")
  target_sources(${target} INTERFACE "${source_dir}/host_api.cpp" "${source_dir}/plugin_base.cpp")
  target_compile_features(${target} INTERFACE cxx_std_17)
  target_compile_options(${target} INTERFACE -fvisibility=hidden -fvisibility-inlines-hidden
    $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_options(${target} INTERFACE "LINKER:--version-script=${version_script}")
  target_link_libraries(${target} INTERFACE ${CMAKE_DL_LIBS})
endfunction()
