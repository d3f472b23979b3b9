/*
 * Looks up the colour index of one interface setting and turns it into a colour. Each setting
 * reads the frame state when there is one and its default index when there is none.
 */
#include "siteui/InterfaceColours.h"

#include "controls/gridmodel/GridColour.h"
#include "project/FrameState.h"

int GetInterfaceColourIndex(EInterfaceColour colour)
{
    // Null when no frame state exists.
    const CFrameState* state = GetFrameState();
    switch (colour)
    {
    case EInterfaceColour::Max:
        return state ? state->GetColourMax() : CFrameState::kDefaultColourMax;
    case EInterfaceColour::Min:
        return state ? state->GetColourMin() : CFrameState::kDefaultColourMin;
    case EInterfaceColour::Missing:
        return state ? state->GetColourMissing() : CFrameState::kDefaultColourMissing;
    case EInterfaceColour::Ignore:
        return state ? state->GetColourIgnore() : CFrameState::kDefaultColourIgnore;
    case EInterfaceColour::Invalid:
        return state ? state->GetColourInvalid() : CFrameState::kDefaultColourInvalid;
    }
    // Reached only by a value outside the five enumerators.
    return kGridColourBlack;
}

std::uint32_t GetInterfaceColour(EInterfaceColour colour)
{
    return GridColour(GetInterfaceColourIndex(colour));
}
