# tvx_target_uses(TARGET WHAT ...)
# Gives a test, benchmark or fuzz target what it reads or runs of the build, each under one
# compile definition (a quoted path), and has it built first:
#   AU_BUNDLE    TVX_AU_BUNDLE        the Audio Unit deliverable's bundle folder
#   AAX_BUNDLE   TVX_AAX_BUNDLE       the AAX deliverable's bundle folder
#   HOST         TVX_HOST_EXE         the stand-in host program tvx-host
#   IMAGES       TVX_IMAGE_DIR        the folder of the editor's generated images
#   DESCRIPTION  TVX_UIDESC_SOURCE    the shipped GUI description, in the source tree
#   OUTPUT       TVX_TEST_OUTPUT_DIR  where pictures to look at go: the build folder of the
#                                     target's own folder
function(tvx_target_uses target)
  foreach(what IN LISTS ARGN)
    # The definition's name, the target built first ("-": none) and the path.
    if(what STREQUAL "AU_BUNDLE")
      set(use TVX_AU_BUNDLE orvanel_au "$<TARGET_PROPERTY:orvanel_au,TVX_BUNDLE_DIR>")
    elseif(what STREQUAL "AAX_BUNDLE")
      set(use TVX_AAX_BUNDLE orvanel_aax "$<TARGET_PROPERTY:orvanel_aax,TVX_BUNDLE_DIR>")
    elseif(what STREQUAL "HOST")
      set(use TVX_HOST_EXE tvx-host "$<TARGET_FILE:tvx-host>")
    elseif(what STREQUAL "IMAGES")
      set(use TVX_IMAGE_DIR tvx_resources "$<TARGET_PROPERTY:tvx_resources,TVX_IMAGE_DIR>")
    elseif(what STREQUAL "DESCRIPTION")
      set(use TVX_UIDESC_SOURCE - "$<TARGET_PROPERTY:tvx_resources,TVX_UIDESC_SOURCE>")
    elseif(what STREQUAL "OUTPUT")
      set(use TVX_TEST_OUTPUT_DIR - "${CMAKE_CURRENT_BINARY_DIR}")
    else()
      message(FATAL_ERROR "tvx_target_uses: ${target} asks for '${what}'; known are AU_BUNDLE, "
        "AAX_BUNDLE, HOST, IMAGES, DESCRIPTION and OUTPUT")
    endif()
    list(GET use 0 name)
    list(GET use 1 first)
    list(GET use 2 path)
    target_compile_definitions(${target} PRIVATE ${name}="${path}")
    if(NOT first STREQUAL "-")
      add_dependencies(${target} ${first})
    endif()
  endforeach()
endfunction()

# tvx_add_test(NAME SOURCES a.cpp ... LIBS lib ... [LABELS realtime ...] [USES ...])
# One GoogleTest executable registered with CTest. Tests labelled "realtime" are the ones the
# real-time sanitizer build runs; tests labelled "threads" (two threads or more) and "race" the
# ThreadSanitizer build; tests labelled "exact" compare results to the last bit and run again in a
# build with fused multiply-add.
# USES: what of the build it reads or runs (see tvx_target_uses).
function(tvx_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;USES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  tvx_target_uses(${name} ${T_USES})
  add_test(NAME ${name} COMMAND ${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# tvx_add_benchmark(NAME SOURCES a.cpp ... LIBS lib ... [USES ...])
# A Google Benchmark executable, also registered as a short smoke test (label "bench").
function(tvx_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;USES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  tvx_target_uses(${name} ${B_USES})
  add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(${name}_smoke PROPERTIES LABELS bench)
endfunction()

# tvx_add_bundle(TARGET t BUNDLE Name.component EXECUTABLE Name IDENTIFIER id
#                SOURCES ... LIBS ... RESOURCES file ...)
# A loadable deliverable in the bundle layout the hosts expect:
#   <build>/bundles/<BUNDLE>/Contents/Info.plist          (identifier and executable name)
#   <build>/bundles/<BUNDLE>/Contents/MacOS/<EXECUTABLE>.so
#   <build>/bundles/<BUNDLE>/Contents/Resources/<each resource>
# Only symbols marked for export leave the shared library, so two deliverables loaded into one
# process never see each other's copies of the framework.
function(tvx_add_bundle)
  cmake_parse_arguments(B "" "TARGET;BUNDLE;EXECUTABLE;IDENTIFIER" "SOURCES;LIBS;RESOURCES" ${ARGN})
  set(contents ${CMAKE_BINARY_DIR}/bundles/${B_BUNDLE}/Contents)
  add_library(${B_TARGET} MODULE ${B_SOURCES})
  target_link_libraries(${B_TARGET} PRIVATE ${B_LIBS})
  set_target_properties(${B_TARGET} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${B_EXECUTABLE}
    LIBRARY_OUTPUT_DIRECTORY ${contents}/MacOS
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # The real-time and the thread sanitizer runtimes live in the executable, so a module built
  # with either leaves the runtime's symbols to the loader.
  if(NOT TVX_REALTIME AND NOT TVX_TSAN)
    target_link_options(${B_TARGET} PRIVATE -Wl,--no-undefined)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/Info.plist.in ${contents}/Info.plist @ONLY)
  foreach(res IN LISTS B_RESOURCES)
    get_filename_component(res_name ${res} NAME)
    add_custom_command(TARGET ${B_TARGET} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${contents}/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${res} ${contents}/Resources/${res_name})
  endforeach()
  set_property(TARGET ${B_TARGET} PROPERTY TVX_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundles/${B_BUNDLE})
endfunction()
