# Builds plug-ins as an author does, against the installed SDK only, and checks what they link
# and export. Run with cmake -P; arguments: BUILD_DIR (the program's build), SOURCE_DIR,
# OUT_DIR, READELF, NM. The plug-ins end in OUT_DIR/plugins.
foreach(var BUILD_DIR SOURCE_DIR OUT_DIR READELF NM)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# The plug-ins are built as an author would, without the program's flags (sanitizers included).
unset(ENV{CXXFLAGS})
unset(ENV{LDFLAGS})
file(REMOVE_RECURSE "${OUT_DIR}")
set(prefix "${OUT_DIR}/prefix")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --component plugin_sdk --prefix "${prefix}")
if(NOT EXISTS "${prefix}/lib/cmake/CorvanePluginSdk/CorvanePluginSdkConfig.cmake")
  message(FATAL_ERROR "the install holds no package")
endif()

file(MAKE_DIRECTORY "${OUT_DIR}/plugins")
foreach(project demo:ost_plugin tests/probe:sdk_probe)
  string(REPLACE ":" ";" parts "${project}")
  list(GET parts 0 folder)
  list(GET parts 1 name)
  set(build "${OUT_DIR}/build-${name}")
  run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/plugin_sdk/${folder}" -B "${build}" -G Ninja
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_PREFIX_PATH=${prefix}")
  run(${CMAKE_COMMAND} --build "${build}")
  set(library "${build}/${name}.so")

  # Only the C and C++ run-time libraries.
  run(${READELF} -d "${library}")
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${run_output}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" entry "${entry}")
    if(NOT entry MATCHES "^(libstdc\\+\\+|libm|libgcc_s|libc|ld-linux-x86-64)\\.so")
      message(FATAL_ERROR "${name}.so needs ${entry}")
    endif()
  endforeach()

  # Exactly the five exports.
  run(${NM} -D --defined-only "${library}")
  string(REGEX MATCHALL "[^\n]+" lines "${run_output}")
  set(defined "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" symbol "${line}")
    list(APPEND defined "${symbol}")
  endforeach()
  list(SORT defined)
  set(expected get_api_verion get_plugin_info on_gui_colors_change on_plugin_load on_plugin_unload)
  if(NOT defined STREQUAL expected)
    message(FATAL_ERROR "${name}.so defines ${defined}, not ${expected}")
  endif()

  file(COPY "${library}" DESTINATION "${OUT_DIR}/plugins")
  if(EXISTS "${build}/${name}_data")
    file(COPY "${build}/${name}_data" DESTINATION "${OUT_DIR}/plugins")
  endif()
endforeach()
message(STATUS "plug-ins built in ${OUT_DIR}/plugins")
