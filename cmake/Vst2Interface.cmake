# The VST2 interface headers, made at configure time from Debian's fst-dev.
#
# fst 0.122 does not know the numbers of some opcodes and gives them placeholders (100000 plus a
# line number), so a plug-in or host compiled against it ignores what real hosts and plug-ins send
# for them. The copy made here is Debian's header with exactly those enumerators given their real
# numbers; nothing else changes. The plug-in's client and the host tool both build against it.
#
# Sets VURE_VST2_INTERFACE_DIR: the folder to put on the include path. It holds
# pluginterfaces/fst/ (the corrected copy) and pluginterfaces/vst2.x/ (the names JUCE's client
# includes, forwarding to the copy).

find_path(VURE_FST_INCLUDE_DIR NAMES pluginterfaces/fst/fst.h REQUIRED
    DOC "The folder holding Debian's pluginterfaces/fst/fst.h (package fst-dev)")

set(VURE_VST2_INTERFACE_DIR "${CMAKE_BINARY_DIR}/vst2-interface")
set(vure_fst_source "${VURE_FST_INCLUDE_DIR}/pluginterfaces/fst")
set(vure_fst_copy "${VURE_VST2_INTERFACE_DIR}/pluginterfaces/fst")

file(READ "${vure_fst_source}/fst.h" vure_fst_text)

# Placeholder, then the enumerator with its real number.
set(vure_fst_known_numbers
    "FST_HOST_OPCODE_UNKNOWN(IOChanged)" "FST_HOST_OPCODE(IOChanged, 13)"
    "FST_HOST_OPCODE_UNKNOWN(UpdateDisplay)" "FST_HOST_OPCODE(UpdateDisplay, 42)"
    "FST_EFFECT_OPCODE_UNKNOWN(SetBypass)" "FST_EFFECT_OPCODE(SetBypass, 44)"
    "FST_EFFECT_OPCODE_UNKNOWN(GetTailSize)" "FST_EFFECT_OPCODE(GetTailSize, 52)"
    "FST_EFFECT_OPCODE_UNKNOWN(KeysRequired)" "FST_EFFECT_OPCODE(KeysRequired, 57)"
    "FST_EFFECT_OPCODE_UNKNOWN(GetNumMidiInputChannels)" "FST_EFFECT_OPCODE(GetNumMidiInputChannels, 78)"
    "FST_EFFECT_OPCODE_UNKNOWN(GetNumMidiOutputChannels)" "FST_EFFECT_OPCODE(GetNumMidiOutputChannels, 79)")

list(LENGTH vure_fst_known_numbers vure_count)
math(EXPR vure_last "${vure_count} - 1")

foreach(i RANGE 0 ${vure_last} 2)
    math(EXPR j "${i} + 1")
    list(GET vure_fst_known_numbers ${i} vure_placeholder)
    list(GET vure_fst_known_numbers ${j} vure_real)

    string(FIND "${vure_fst_text}" "${vure_placeholder}" vure_at)

    if(vure_at GREATER_EQUAL 0)
        string(REPLACE "${vure_placeholder}" "${vure_real}" vure_fst_text "${vure_fst_text}")
    else()
        # A later fst may know the number already; anything else is a header this copy does not know.
        string(FIND "${vure_fst_text}" "${vure_real}" vure_at)
        if(vure_at LESS 0)
            message(FATAL_ERROR "${vure_fst_source}/fst.h has neither \"${vure_placeholder}\" nor \"${vure_real}\"")
        endif()
    endif()
endforeach()

file(WRITE "${vure_fst_copy}/fst.h.new" "${vure_fst_text}")
file(COPY_FILE "${vure_fst_copy}/fst.h.new" "${vure_fst_copy}/fst.h" ONLY_IF_DIFFERENT)
file(REMOVE "${vure_fst_copy}/fst.h.new")

foreach(vure_header aeffect.h aeffectx.h)
    configure_file("${vure_fst_source}/${vure_header}" "${vure_fst_copy}/${vure_header}" COPYONLY)
    file(CONFIGURE OUTPUT "${VURE_VST2_INTERFACE_DIR}/pluginterfaces/vst2.x/${vure_header}"
        CONTENT "#pragma once\n#include \"../fst/${vure_header}\"\n")
endforeach()

# Debian's header changes, the copy follows.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vure_fst_source}/fst.h" "${vure_fst_source}/aeffect.h" "${vure_fst_source}/aeffectx.h")
