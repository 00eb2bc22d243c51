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

# The framework's headers cost most of each of our files' compile, and every file includes some
# of them. With clang they are precompiled once per program (with the test framework's for the
# tests) and once for all the layer libraries, and each file starts from that: clang reads only
# what a file uses of its precompiled header, and such a file compiles about three times faster.
# GCC's precompiled header of them is some 340 MB that every file maps whole, which costs about
# what it saves; GCC builds compile without (as with -DVURE_PCH=OFF).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    option(VURE_PCH "Precompile the JUCE headers for the layer libraries, the tests and the benchmarks" ON)
else()
    option(VURE_PCH "Precompile the JUCE headers for the layer libraries, the tests and the benchmarks" OFF)
endif()
set(VURE_PRECOMPILED_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_dsp/juce_dsp.h>
    <juce_gui_extra/juce_gui_extra.h>)

# Precompiles the framework's headers and the given others for the target.
function(vure_precompile_headers target)
    if(VURE_PCH)
        target_precompile_headers(${target} PRIVATE ${VURE_PRECOMPILED_HEADERS} ${ARGN})
        # Without its timestamp clang's precompiled header is the same from one build to the next,
        # which the compiler cache needs.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Xclang -fno-pch-timestamp>)
    endif()
endfunction()

# The layer libraries are compiled alike: the first one precompiles, the others reuse its header.
function(vure_precompile_layer_headers target)
    get_property(first GLOBAL PROPERTY VURE_FIRST_LAYER)
    if(NOT VURE_PCH)
        return()
    elseif(first)
        target_precompile_headers(${target} REUSE_FROM ${first})
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Xclang -fno-pch-timestamp>)
    else()
        set_property(GLOBAL PROPERTY VURE_FIRST_LAYER ${target})
        vure_precompile_headers(${target})
    endif()
endfunction()

# Our files spend nearly all of their compile reading the framework's headers (a test file of a
# few hundred lines takes as long as an empty file that includes them), so the layer libraries and
# the programs are compiled in batches: each batch is one file that includes several of ours, and
# reads the headers once for all of them. -DVURE_UNITY=OFF compiles each file on its own.
option(VURE_UNITY "Compile the layer libraries and the programs in batches of files" ON)
set(VURE_UNITY_BATCH_SIZE 8 CACHE STRING "Files in one batch of a batched compile")

function(vure_unity_build target)
    if(VURE_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VURE_UNITY_BATCH_SIZE})
        # GCC takes our files for headers once a batch includes them, and warns of every test class
        # (in the global namespace) built on a fixture of the file's anonymous namespace.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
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
    vure_precompile_layer_headers(${name})
    vure_unity_build(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} INTERFACE $<LINK_ONLY:VarnexVure>)
endfunction()

# A test, tool or benchmark program built from the plug-in's own libraries.
function(vure_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    vure_use_juce(${name})
    vure_unity_build(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
endfunction()

# The test files among the remaining arguments that declare a test (TEST, TEST_F or TEST_P, one a
# line) whose "Suite.Name" the gtest filter FILTER selects: patterns of names, * and ?, separated
# by ':' (a negative part after '-' leaves nothing out here). Sets OUT to them.
function(vure_test_files_selected_by filter out)
    string(REGEX REPLACE "-.*$" "" positive "${filter}")
    string(REPLACE ":" ";" patterns "${positive}")
    set(regexes "")
    foreach(pattern IN LISTS patterns)
        string(REPLACE "." "\\." regex "${pattern}")
        string(REPLACE "*" ".*" regex "${regex}")
        string(REPLACE "?" "." regex "${regex}")
        list(APPEND regexes "^${regex}$")
    endforeach()

    set(selected "")
    foreach(source IN LISTS ARGN)
        file(STRINGS "${source}" declarations REGEX "^[ \t]*TEST(_F|_P)?[ \t]*\\([ \t]*[A-Za-z0-9_]+[ \t]*,[ \t]*[A-Za-z0-9_]+")
        foreach(declaration IN LISTS declarations)
            string(REGEX REPLACE "^[ \t]*TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+).*$"
                                 "\\2.\\3" name "${declaration}")
            set(hit FALSE)
            foreach(regex IN LISTS regexes)
                if(name MATCHES "${regex}")
                    set(hit TRUE)
                    break()
                endif()
            endforeach()
            if(hit)
                list(APPEND selected "${source}")
                break()
            endif()
        endforeach()
    endforeach()
    set(${out} ${selected} PARENT_SCOPE)
endfunction()

# The alone check (tools/ci.d/12-each-file-alone.sh) compiles each of our headers on its own too,
# with the options of the target that lists it among its sources: with -DVURE_HEADERS_ALONE=ON
# every header of ours that a target lists becomes a C++ source of that target. Elsewhere a listed
# header is only shown, never compiled. Called once, at the end of the top-level list file, when
# every target is known.
option(VURE_HEADERS_ALONE "Compile each header the targets list as a file of its own (the alone check)" OFF)

function(vure_compile_headers_alone directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        set(headers "")
        foreach(source IN LISTS sources)
            if(source MATCHES "\\.h$" AND NOT source MATCHES "\\$<")
                get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${directory}")
                string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" in_sources)
                string(FIND "${path}" "${PROJECT_BINARY_DIR}/" in_build)
                if(in_sources EQUAL 0 AND NOT in_build EQUAL 0)
                    list(APPEND headers "${path}")
                endif()
            endif()
        endforeach()
        if(headers)
            set_source_files_properties(${headers} TARGET_DIRECTORY ${target} PROPERTIES LANGUAGE CXX)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        vure_compile_headers_alone("${subdirectory}")
    endforeach()
endfunction()
