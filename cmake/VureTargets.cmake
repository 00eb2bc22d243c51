# Helpers shared by the layer libraries, tests, tools and benchmarks.

# Gives a target the JUCE module headers and the exact configuration the plug-in's shared code
# was compiled with, without compiling the modules a second time.
function(vure_use_juce target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:VarnexVure,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:VarnexVure,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:VarnexVure,COMPILE_OPTIONS>)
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
