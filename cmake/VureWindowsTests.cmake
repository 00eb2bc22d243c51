# The tests of a Windows build: the DLL seen as a host sees it, through the cross-built host tool
# and VST2-interface test, and the file base on real files, all run under wine (tools/windows/build.sh
# makes CMAKE_CROSSCOMPILING_EMULATOR a launcher of tools/windows/wine.sh). The unit tests and
# benchmarks test the same sources on Linux.

# googletest has no mingw package; Debian ships its sources, built here for the target.
set(VURE_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "googletest's sources, built for the target")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${VURE_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
endif()

include(GoogleTest)
# Test discovery runs the test program, which needs wine: let ctest do it, not the build.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

add_subdirectory(tools/vure-host)
add_subdirectory(tests/host)
add_subdirectory(tests/windows)
