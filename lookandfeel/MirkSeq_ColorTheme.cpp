/*
 * Builds the theme's one computed colour and maps a lane's RowId to one of the six lane colours.
 */
#include "MirkSeq_ColorTheme.h"

MirkSeq_ColorTheme::MirkSeq_ColorTheme()
    : lockOffColour (juce::Colour (0xff3d4147).brighter (0.1f).withAlpha ((juce::uint8) 0x73))
{
}

juce::Colour LaneColourRule (const MirkSeq_ColorTheme& theme, int rowId) noexcept
{
    // For example, rowId 6 gives entry 4, and rowId 3, a missing case, gives entry 0.
    switch (rowId)
    {
        case 0: return theme.laneColours[1];
        case 1: return theme.laneColours[2];
        case 2: return theme.laneColours[3];
        case 4:
        case 6:
        case 7: return theme.laneColours[4];
        case 9:
        case 10:
        case 11: return theme.laneColours[5];
        default: return theme.laneColours[0];
    }
}
