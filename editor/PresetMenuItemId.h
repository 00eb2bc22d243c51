#pragma once

/** The ids of the preset action menu's items. Preset file items of the preset menu use the ids
    1 to N, so these lie far above any number of presets. */
namespace PresetMenuItemId
{
    constexpr int savePreset = 100000001;
    constexpr int savePresetAs = 100000002;
    constexpr int newPreset = 100000003;
    constexpr int rename = 100000004;
    constexpr int setPresetFolder = 100000005;
    constexpr int openPresetFolder = 100000006;
    constexpr int openPreset = 100000007;
    constexpr int saveAsDefault = 100000009;
}
