#pragma once

// The VST2 interface as the plug-in's client sees it: the build's copy of Debian's fst headers, in
// which the opcodes real hosts use have their real numbers (cmake/Vst2Interface.cmake). Opcodes
// that fst still marks deprecated have no known number; the host code uses none of them.
#include <pluginterfaces/vst2.x/aeffectx.h>
