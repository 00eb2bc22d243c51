# Helpers shared by the layer libraries, tests, tools and benchmarks.

# The JUCE module headers as system headers: the framework's own warnings would bury ours.
function(vure_use_juce_headers target)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:VarnexVure,INCLUDE_DIRECTORIES>)
endfunction()

# Gives a target the JUCE module headers and the exact configuration the plug-in's shared code
# was compiled with, without compiling the modules a second time.
function(vure_use_juce target)
    vure_use_juce_headers(${target})
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:VarnexVure,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:VarnexVure,COMPILE_OPTIONS>)
    target_link_libraries(${target} PRIVATE vure_warning_flags)
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

function(vure_link_system_libraries target)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Debian's JUCE leaves out its bundled zlib, libpng and libjpeg.
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(VURE_IMAGE_LIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)
        target_link_libraries(${target} PUBLIC PkgConfig::VURE_IMAGE_LIBS)
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
        # Static target copies: libpng and libjpeg from VURE_WINDOWS_DEPS (tools/windows/build-deps.sh),
        # zlib from the mingw sysroot. The archives are named, not searched with -l, so that mingw's
        # import library of a zlib DLL never wins.
        find_path(VURE_WIN_IMAGE_INCLUDE_DIR NAMES png.h jpeglib.h jpegint.h REQUIRED)
        find_path(VURE_WIN_ZLIB_INCLUDE_DIR NAMES zlib.h REQUIRED)
        find_library(VURE_WIN_PNG_LIBRARY NAMES libpng.a REQUIRED)
        find_library(VURE_WIN_JPEG_LIBRARY NAMES libjpeg.a REQUIRED)
        find_library(VURE_WIN_ZLIB_LIBRARY NAMES libz.a REQUIRED)
        target_include_directories(${target} SYSTEM PUBLIC
            "${VURE_WIN_IMAGE_INCLUDE_DIR}" "${VURE_WIN_ZLIB_INCLUDE_DIR}")
        target_link_libraries(${target} PUBLIC
            "${VURE_WIN_PNG_LIBRARY}" "${VURE_WIN_JPEG_LIBRARY}" "${VURE_WIN_ZLIB_LIBRARY}")
    endif()
endfunction()

# One static library per layer: every *.cpp in the layer's folder.
function(vure_add_layer name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB layer_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT layer_sources)
        # A layer that has no code yet still takes its place in the dependency chain.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
        return()
    endif()
    file(GLOB layer_headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_library(${name} STATIC ${layer_sources} ${layer_headers})
    vure_use_juce(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} INTERFACE $<LINK_ONLY:VarnexVure>)
endfunction()

# A test, tool or benchmark program built from the plug-in's own libraries.
function(vure_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    vure_use_juce(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
endfunction()
