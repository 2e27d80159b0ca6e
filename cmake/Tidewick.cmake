# Adds every existing CMakeLists.txt in the direct subfolders of the current folder.
macro(tidewick_add_subfolders)
  file(GLOB _tw_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _tw_children)
  foreach(_tw_child IN LISTS _tw_children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_tw_child}/CMakeLists.txt)
      add_subdirectory(${_tw_child})
    endif()
  endforeach()
endmacro()

# The fonts the tests see: only the Debian font folders the set-up installs
# (scripts/install-deps), none of the machine's settings, and DejaVu Sans for
# any family these lack, so a picture does not change with a machine's fonts.
set(TIDEWICK_TEST_FONT_DIRS
  /usr/share/fonts/truetype/dejavu
  /usr/share/fonts/truetype/liberation
  /usr/share/fonts/opentype/urw-base35)
set(TIDEWICK_TEST_FONTS_CONF ${CMAKE_BINARY_DIR}/testfonts/fonts.conf)
set(_tw_font_dirs "")
foreach(_tw_dir IN LISTS TIDEWICK_TEST_FONT_DIRS)
  string(APPEND _tw_font_dirs "  <dir>${_tw_dir}</dir>\n")
endforeach()
file(CONFIGURE OUTPUT ${TIDEWICK_TEST_FONTS_CONF} CONTENT [[
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
@_tw_font_dirs@  <cachedir>@CMAKE_BINARY_DIR@/testfonts/cache</cachedir>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
]] @ONLY)

# The environment of a test run whose home is the given folder: its own XDG
# folders and HOME there, headless video and audio, the test fonts and the
# shell's viewer switched off. DEVICE marks tests that open an OpenGL/SDL device:
# Mesa and SDL report leaks of their own at exit, so leak detection is off there.
function(_tidewick_test_environment out home device)
  set(env
    "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data"
    "XDG_CACHE_HOME=${home}/cache"
    "TIDEWICK_TEST_TMP=${home}/tmp"
    "SDL_VIDEODRIVER=offscreen"
    "SDL_AUDIODRIVER=dummy"
    "FONTCONFIG_FILE=${TIDEWICK_TEST_FONTS_CONF}"
    "TIDEWICK_NO_SHELL_OPEN=1")
  if(device)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  else()
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1")
  endif()
  set(${out} "${env}" PARENT_SCOPE)
endfunction()

# tidewick_add_test(<name> SOURCES <files...> LIBS <targets...> [DEVICE] [CASES <words...>])
# One GoogleTest executable registered as one CTest test; with CASES, as one
# CTest test <name>.<word> per word running the tests whose names hold it, which
# ctest runs in parallel. Every test runs with its own home under the build tree
# (see _tidewick_test_environment).
function(tidewick_add_test name)
  cmake_parse_arguments(T "DEVICE" "" "SOURCES;LIBS;CASES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home})
  set(tests)
  if(T_CASES)
    foreach(case IN LISTS T_CASES)
      add_test(NAME ${name}.${case} COMMAND ${name} --gtest_filter=*${case}*)
      list(APPEND tests ${name}.${case})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  _tidewick_test_environment(env ${home} "${T_DEVICE}")
  set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${env}" WORKING_DIRECTORY ${home} TIMEOUT 600)
endfunction()

# tidewick_add_test_run(<name> TEST <executable> [DEVICE] ENV <VAR=value...> [LABELS <labels...>])
# One more CTest run of an executable of tidewick_add_test, in a home of its own
# so that it may run beside the first, with the extra environment given.
function(tidewick_add_test_run name)
  cmake_parse_arguments(R "DEVICE" "TEST" "ENV;LABELS" ${ARGN})
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home})
  add_test(NAME ${name} COMMAND ${R_TEST})
  _tidewick_test_environment(env ${home} "${R_DEVICE}")
  list(APPEND env ${R_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" WORKING_DIRECTORY ${home} TIMEOUT 1800)
  if(R_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${R_LABELS}")
  endif()
endfunction()

# tidewick_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(tidewick_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# The program folder the build lays out beside the game's executable: "I18n.dat",
# "Config.Defaults.cfg", "GameData.qvfs" and, for development, the plain
# "GameData" folder it is packed from.
set(TIDEWICK_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)
set(TIDEWICK_GAMEDATA_DIR ${TIDEWICK_PROGRAM_DIR}/GameData)

# tidewick_add_gamedata(TARGET <target> FILES <files...>)
# Registers generated game-data files (absolute paths under TIDEWICK_GAMEDATA_DIR)
# and the custom target that makes them; the data layout depends on all of them.
function(tidewick_add_gamedata)
  cmake_parse_arguments(G "" "TARGET" "FILES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TIDEWICK_GAMEDATA_TARGETS ${G_TARGET})
  set_property(GLOBAL APPEND PROPERTY TIDEWICK_GAMEDATA_FILES ${G_FILES})
endfunction()
