# The plug-in library exports its VST2 entry and nothing else: no symbol of ours, of JUCE's or of
# the C++ runtime that a host (or another plug-in in the same process) could bind to.
# cmake -DNM=... -DPLUGIN=... -P check-exports.cmake

execute_process(COMMAND "${NM}" -D --defined-only "${PLUGIN}"
    OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed: ${errors}")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
        list(APPEND exported "${CMAKE_MATCH_1}")
    endif()
endforeach()

if(NOT exported STREQUAL "VSTPluginMain")
    message(FATAL_ERROR "the plug-in exports: ${exported}")
endif()
