# Runs the command-line host against the built plug-in, as the README's demo does, in a private
# home folder: it lists the twelve parameters, plays the demo pattern twice with the same output,
# every line of which is "sample bytes..." in hex, and writes a state that plays the same again.
# cmake -DHOST=... [-DHOST_LAUNCHER=...] -DPLUGIN=... -DSTATE=... -DWORK=... -P check-vure-host.cmake
# (HOST_LAUNCHER runs a cross-built host, such as the Windows one under wine.)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/private-home/.config")
set(private_home HOME=${WORK}/private-home XDG_CONFIG_HOME=${WORK}/private-home/.config XDG_DATA_HOME=${WORK}/private-home/.local/share)
# Headless on Linux: the plug-in connects to DISPLAY (or ":0.0"), and an X server there that goes
# away would end the host with it.
if(NOT HOST_LAUNCHER)
    list(APPEND private_home DISPLAY=:vure-headless)
endif()

function(run_host output_var)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${private_home} ${HOST_LAUNCHER} "${HOST}" --plugin "${PLUGIN}" ${ARGN}
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "vure-host ${ARGN} failed (${status}): ${errors}")
    endif()
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_host(listing --list-parameters)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
list(LENGTH lines count)
if(NOT count EQUAL 12)
    message(FATAL_ERROR "expected 12 parameters, got ${count}:\n${listing}")
endif()
list(GET lines 1 clock)
if(NOT clock STREQUAL "1 Master Clock = 1/16")
    message(FATAL_ERROR "unexpected parameter line: ${clock}")
endif()

run_host(first --state "${STATE}" --bars 2 --bpm 120 --rate 48000 --block 480 --save-state "${WORK}/saved.chunk")
run_host(second --state "${STATE}" --bars 2 --bpm 120 --rate 48000 --block 480)
run_host(third --state "${WORK}/saved.chunk" --bars 2 --bpm 120 --rate 48000 --block 480)

if(NOT first STREQUAL second)
    message(FATAL_ERROR "two runs of the same state and transport differ:\n${first}\n----\n${second}")
endif()
if(NOT first STREQUAL third)
    message(FATAL_ERROR "the saved state plays differently:\n${first}\n----\n${third}")
endif()

# Two bars at 120 BPM and 48 kHz are 192000 samples.
string(REGEX MATCHALL "[^\n]+" events "${first}")
foreach(line IN LISTS events)
    if(NOT line MATCHES "^([0-9]+)( [0-9A-F][0-9A-F])+$")
        message(FATAL_ERROR "malformed line: '${line}'")
    endif()
    if(CMAKE_MATCH_1 GREATER_EQUAL 192000)
        message(FATAL_ERROR "event after the end of play: '${line}'")
    endif()
endforeach()

list(LENGTH events event_count)
message(STATUS "${event_count} events in two bars")
file(REMOVE_RECURSE "${WORK}")
