# Every configuration compiles through ccache when it is installed. CI compiles the same sources in
# several configurations (Release, the sanitizers, the fuzzers, Windows), and all of them again on
# each run; ccache keeps the results in its folder in the user's cache (~/.cache/ccache unless the
# user's ccache configuration says otherwise), so that a second run on the same machine compiles
# almost nothing. A fresh machine only fills the folder. -DVURE_CCACHE=OFF compiles directly.
#
# What this project needs of ccache is given to it here rather than left to the user's
# configuration:
# - the sloppiness precompiled headers need: ccache cannot see the #defines and time macros that
#   a precompiled header holds, and the header is written during the same build;
# - the source folder as base folder, so that paths inside it are hashed relative to the build
#   folder and a clone in another folder finds what the first one compiled.
# A launcher of the user's own (CMAKE_<LANG>_COMPILER_LAUNCHER) is kept, unless it is ccache itself.

option(VURE_CCACHE "Compile through ccache when it is installed" ON)
if(VURE_CCACHE)
    find_program(VURE_CCACHE_PROGRAM ccache)
    mark_as_advanced(VURE_CCACHE_PROGRAM)
endif()

if(VURE_CCACHE AND VURE_CCACHE_PROGRAM)
    set(vure_ccache_launcher
        "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        "${VURE_CCACHE_PROGRAM}")
    foreach(lang C CXX)
        if(NOT CMAKE_${lang}_COMPILER_LAUNCHER OR CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
            set(CMAKE_${lang}_COMPILER_LAUNCHER ${vure_ccache_launcher})
        endif()
    endforeach()
    message(STATUS "Compiling through ${VURE_CCACHE_PROGRAM}")
endif()
