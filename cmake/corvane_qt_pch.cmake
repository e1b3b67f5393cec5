# Precompiled Qt headers. Qt's headers take most of the compile time of a file that uses Qt, so
# the targets that use Qt put the precompiled cmake/qt_pch.h in front of each of their files. It
# is compiled once per kind of target and reused by all targets of that kind: libraries (-fPIC),
# tools (-fPIE) and test programs (-fPIE, the test framework's headers added: qt_test_pch.h). A
# file still includes every header it uses, so that it compiles without them as well
# (-DCORVANE_QT_PCH=OFF).
#
#   corvane_qt_pch(<target>)   a library or program that links Qt6::Widgets; a program (a test
#                              made with corvane_add_test, a tool given corvane_target_defaults
#                              after its links) gets it by itself when it links such a library.
option(CORVANE_QT_PCH "Precompile the shared Qt headers of the targets that use Qt" ON)
set(CORVANE_QT_PCH_DIR "${CMAKE_CURRENT_LIST_DIR}")

# In files compiled with a precompiled header GCC 12 reports the standard library's inlined
# std::string copies (a string made from a literal and extended with +) as out of bounds or
# overflowing, which it never does for the same files without one: the precompiled header loses
# the mark that keeps these warnings out of system headers. They are left out where the header is
# used; the sanitizer run catches real out-of-bounds accesses.
function(corvane_qt_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()

# The target whose precompiled header the targets of one kind reuse, made on first use.
function(corvane_qt_pch_source kind out)
  set(source corvane_qt_pch_${kind})
  set(${out} ${source} PARENT_SCOPE)
  if(TARGET ${source})
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/corvane_qt_pch")
  set(header "${CORVANE_QT_PCH_DIR}/qt_pch.h")
  if(kind STREQUAL "library")
    file(WRITE "${dir}/library.cpp" "")
    add_library(${source} STATIC EXCLUDE_FROM_ALL "${dir}/library.cpp")
  else()
    file(WRITE "${dir}/program.cpp" "int main() { return 0; }\n")
    add_executable(${source} EXCLUDE_FROM_ALL "${dir}/program.cpp")
  endif()
  # Qt Widgets alone: GCC takes a precompiled header only where every definition it was made with
  # (QT_WIDGETS_LIB, ...) is defined again, and every Qt-using target of ours links Widgets.
  target_link_libraries(${source} PRIVATE Qt6::Widgets)
  if(kind STREQUAL "test")
    set(header "${CORVANE_QT_PCH_DIR}/qt_test_pch.h")
    target_link_libraries(${source} PRIVATE GTest::gtest GTest::gmock)
    # The flags corvane_add_test gives its programs.
    if(CORVANE_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${source} PRIVATE -Wno-subobject-linkage)
    endif()
    corvane_test_sanitizers(${source})
  endif()
  corvane_target_defaults(${source})
  corvane_qt_pch_warnings(${source})
  target_precompile_headers(${source} PRIVATE "${header}")
endfunction()

function(corvane_qt_pch target)
  get_target_property(type ${target} TYPE)
  if(NOT CORVANE_QT_PCH OR type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  if(type STREQUAL "EXECUTABLE")
    get_target_property(links ${target} LINK_LIBRARIES)
    if("GTest::gtest" IN_LIST links)
      set(kind test)
    else()
      set(kind tool)
    endif()
  else()
    set(kind library)
  endif()
  corvane_qt_pch_source(${kind} source)
  target_precompile_headers(${target} REUSE_FROM ${source})
  corvane_qt_pch_warnings(${target})
  # corvane_add_test looks for it on the libraries a test program links.
  set_target_properties(${target} PROPERTIES CORVANE_QT_PCH ON)
endfunction()

# corvane_qt_pch_from_links(<program>): the precompiled Qt headers for a program that links a
# library of ours that has them.
function(corvane_qt_pch_from_links target)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS links)
    if(TARGET ${lib})
      get_target_property(qt_pch ${lib} CORVANE_QT_PCH)
      if(qt_pch)
        corvane_qt_pch(${target})
        return()
      endif()
    endif()
  endforeach()
endfunction()
