# Cross build for 64-bit Windows with Debian's mingw-w64.
#
#   cmake -S . -B build/windows/plugin -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVURE_WINDOWS_DEPS=<prefix made by tools/windows/build-deps.sh>
#
# tools/windows/build.sh does all of it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VURE_MINGW_TRIPLET x86_64-w64-mingw32)

# The -posix flavour: JUCE's threads are std::thread, which the win32-threads flavour lacks.
set(CMAKE_C_COMPILER ${VURE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VURE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VURE_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VURE_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VURE_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# The plug-in's own target libraries (libpng, libjpeg, the VST2 interface headers) live beside the
# mingw sysroot; headers and libraries are looked for in those two places only.
set(CMAKE_FIND_ROOT_PATH /usr/${VURE_MINGW_TRIPLET})
if(VURE_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH "${VURE_WINDOWS_DEPS}")
    # Their headers are to the target what /usr/include is to a Linux build: on every include path.
    set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${VURE_WINDOWS_DEPS}/include")
    set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${VURE_WINDOWS_DEPS}/include")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VURE_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package and its juceaide are the build machine's: they generate code, they are not
# linked into the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
if(NOT JUCE_DIR)
    file(GLOB VURE_JUCE_CONFIG /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake /usr/lib/cmake/JUCE-*/JUCEConfig.cmake)
    if(VURE_JUCE_CONFIG)
        list(GET VURE_JUCE_CONFIG 0 VURE_JUCE_CONFIG)
        get_filename_component(JUCE_DIR "${VURE_JUCE_CONFIG}" DIRECTORY)
        set(JUCE_DIR "${JUCE_DIR}" CACHE PATH "JUCE's CMake package")
    endif()
endif()

# The runtime (libstdc++, libgcc, winpthread) goes inside each binary, so a Windows host needs
# nothing but the DLL itself.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
