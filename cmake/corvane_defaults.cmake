# Compiler settings shared by every target of ours (never applied to third-party code).

# Fuzzing finds memory errors only with the sanitizers: a fuzz build has them.
if(CORVANE_FUZZ AND NOT CORVANE_SANITIZE)
  set(CORVANE_SANITIZE ON)
endif()

if(CORVANE_SANITIZE AND NOT CORVANE_THREAD_CHECKS)
  set(CORVANE_THREAD_CHECKS ON CACHE BOOL "Compile in the checks of which thread writes what" FORCE)
endif()
if(CORVANE_THREAD_CHECKS)
  add_compile_definitions(CORVANE_THREAD_CHECKS=1)
endif()

if(CORVANE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT CORVANE_FUZZ)
    # Clang alone checks calls through function pointers against the callee's C++ type; a plug-in's
    # C entry points are declared with the plug-in's own struct names, the same layout under
    # another name, which is how a C interface is called from a loaded library. The fuzz build
    # loads no plug-in and keeps the check.
    add_compile_options(-fno-sanitize=function)
    # Clang links the address checks' runtime into each program, where a program's export list
    # hides its malloc and free from the shared libraries it loads (the test framework's among
    # them), and memory crosses allocators. The shared runtime, as GCC links it, has none of that.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
      OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(asan_runtime_dir "${asan_runtime}" DIRECTORY)
    add_link_options(-shared-libasan "LINKER:-rpath,${asan_runtime_dir}")
  endif()
endif()

# corvane_test_sanitizers(<target>): a test program's own files are compiled without the
# undefined-behaviour checks. With GCC those checks double a test file's compile time (every test
# program is built with the sanitizers in CI), and what they would check there is the test code;
# the libraries and programs under test keep them, and the address checks stay everywhere.
# With clang the test files compile at -O0 (the libraries and programs under test keep -O1):
# clang's optimiser working through the address checks took three quarters of a test file's
# compile time (a batch of grid tests: 22 s at -O1, 9 s at -O0), and the tests run as fast, since
# the work they test is done in the libraries. GCC keeps -O1: its test files compiled only 40 %
# faster at -O0, and its unoptimised code made tests slower by as much.
function(corvane_test_sanitizers target)
  if(CORVANE_SANITIZE AND NOT CORVANE_SANITIZE STREQUAL "thread" AND NOT CORVANE_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${target} PRIVATE -O0)
    endif()
    # A test program starts once for each of its tests. Position-independent, the address
    # checks' data about every global gave app_tests 900,000 relocations to apply at each start
    # (a tenth of a second); linked at a fixed address it has none.
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()

# Coverage instrumentation for the libFuzzer targets; the fuzz executables link -fsanitize=fuzzer.
if(CORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Results are compared across builds (tests, corpus summaries): no fused multiply-add surprises.
add_compile_options(-ffp-contract=off)

# Clang before 17 leaves sized deallocation off; the pooled classes' operator delete passes the
# size on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>)
endif()

function(corvane_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(CORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  get_target_property(type ${target} TYPE)
  if(CORVANE_UNITY_LIBS AND type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
    # A library's files a few at a time as one unit: the headers they share are parsed once
    # per batch. A helper in a file's anonymous namespace must then not share its name with one
    # of another file of the same library.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # A program linked before this call (a tool, a test's helper program) gets the precompiled Qt
  # headers of the libraries it links; corvane_add_test links after it and asks again.
  if(type STREQUAL "EXECUTABLE")
    corvane_qt_pch_from_links(${target})
  endif()
endfunction()

# Build targets that gather what one kind of test run needs, so that a configuration builds no
# more than the tests it runs: "corvane_tests" every test program, "threaded_tests" those of
# threaded code (label "threaded", run under ThreadSanitizer), "fuzz_targets" the fuzz programs,
# "plain_tests" every library and program a user builds (no test program, see
# corvane_collect_programs) and the programs of the few tests that run only in a build without
# sanitizers (label "plain").
add_custom_target(corvane_tests)
add_custom_target(threaded_tests)
add_custom_target(fuzz_targets)
add_custom_target(plain_tests)

# corvane_test_plugin(<target>): a plug-in library the tests load. Its symbols are hidden but
# the plug-in's own exports, and GCC makes no unique symbols in it: one would keep the library
# loaded after dlclose (clang makes none).
function(corvane_test_plugin target)
  target_compile_options(${target} PRIVATE -fvisibility=hidden
    $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endfunction()

# corvane_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [PROPERTIES name value ...]
#                  [PLAIN test ...])
# One GoogleTest binary per folder (threaded tests in one more); every test case gets the labels
# and the time-out. The tests named after PLAIN check what the sanitizers' runtime hides (they
# lower the process's limits, say) and get the label "plain" as well.
function(corvane_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;PROPERTIES;PLAIN" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(CORVANE_UNITY_TESTS)
    # The test files of one program are compiled a few at a time as one unit: the test framework's
    # headers are then parsed once per batch rather than once per file.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    # A fixture in a file's anonymous namespace is then declared in an included file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  set_target_properties(${name} PROPERTIES CORVANE_TEST_PROGRAM ON)
  add_dependencies(corvane_tests ${name})
  if(T_PLAIN)
    add_dependencies(plain_tests ${name})
  endif()
  if("threaded" IN_LIST T_LABELS)
    add_dependencies(threaded_tests ${name})
  endif()
  corvane_target_defaults(${name})
  corvane_test_sanitizers(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The tests of a library with precompiled Qt headers get them too (cmake/corvane_qt_pch.cmake).
  corvane_qt_pch_from_links(${name})
  target_compile_definitions(${name} PRIVATE
    CORVANE_SAMPLES_DIR="${CORVANE_SAMPLES_DIR}"
    CORVANE_CORPUS_DIR="${CORVANE_CORPUS_DIR}")
  set(test_properties "")
  if("corpus" IN_LIST T_LABELS)
    # A fresh build has no measured test times: the corpus tests, the longest by far, start first
    # so that none of them runs alone at the end.
    list(APPEND test_properties COST 1000)
  endif()
  if("gui" IN_LIST T_LABELS)
    # Mesa's GL drivers are unloaded before exit and leave allocations LeakSanitizer cannot
    # attribute to any module; leaks of our own code are caught by the non-GUI suites.
    list(APPEND test_properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # The list is asked of the program when ctest starts; the default bound of 5 s ran out for a
  # sanitizer build's program on a loaded machine, and the whole program's tests were lost.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_LIST ${name}_TESTS
    PROPERTIES TIMEOUT ${T_TIMEOUT} ${test_properties} ${T_PROPERTIES})
  # The labels are set after discovery: the discovery script passes its properties on as a flat
  # list, so a second label would be taken for a property name.
  set(labels_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${labels_script}"
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
    "  foreach(plain ${T_PLAIN})\n"
    "    list(FIND ${name}_TESTS \"\${plain}\" at)\n"
    "    if(NOT at EQUAL -1)\n"
    "      set_tests_properties(\${plain} PROPERTIES LABELS \"${T_LABELS};plain\")\n"
    "    endif()\n"
    "  endforeach()\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_script}")
endfunction()

# corvane_add_generated_check(<name> <script>)
# A test (label "unit") that runs `<script> --check`: files generated from a table must match it.
# Left out without a Python interpreter.
function(corvane_add_generated_check name script)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${script} --check)
    set_tests_properties(${name} PROPERTIES LABELS unit)
  endif()
endfunction()

# corvane_add_fuzz(<name> SOURCES ... LIBS ... SEEDS <folder> [DICT <file>])
# A libFuzzer program (CORVANE_FUZZ, clang) and its smoke test (label "fuzz"): a few seconds on the
# seed folder. New inputs go to a folder of the build, never into the seeds.
set(CORVANE_FUZZ_SECONDS 5 CACHE STRING "Run time of each fuzz smoke test, seconds")
function(corvane_add_fuzz name)
  cmake_parse_arguments(F "" "SEEDS;DICT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  add_dependencies(fuzz_targets ${name})
  corvane_target_defaults(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(found "${CMAKE_CURRENT_BINARY_DIR}/${name}_found")
  set(options -max_total_time=${CORVANE_FUZZ_SECONDS})
  if(F_DICT)
    list(APPEND options "-dict=${F_DICT}")
  endif()
  add_test(NAME ${name}_smoke
    COMMAND sh -c "found=\"$1\" seeds=\"$2\"; shift 2; mkdir -p \"$found\" && exec \"$0\" -artifact_prefix=\"$found/\" \"$@\" \"$found\" \"$seeds\""
      $<TARGET_FILE:${name}> "${found}" "${F_SEEDS}" ${options})
  set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()

# corvane_collect_programs(<folder>): "plain_tests" builds every library and program of the folder
# and the folders below it that a user's build makes, leaving out the test programs. CI builds
# these without sanitizers (warnings are errors there) and runs every test under the sanitizers
# only, so that no test program is compiled twice.
function(corvane_collect_programs dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(test_program ${target} CORVANE_TEST_PROGRAM)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT test_program AND NOT excluded)
      add_dependencies(plain_tests ${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    corvane_collect_programs("${folder}")
  endforeach()
endfunction()
