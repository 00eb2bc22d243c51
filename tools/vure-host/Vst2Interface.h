#pragma once

// The VST2 interface as the plug-in's client sees it: Debian's fst headers through the project's
// shim. Opcodes that fst marks deprecated are ones whose real values are unknown to it; the host
// code uses none of them.
#include <pluginterfaces/vst2.x/aeffectx.h>
