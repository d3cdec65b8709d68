/*
 * Classifies raw MIDI packets by their status byte with the channel nibble masked off, and
 * compares parameter identifiers. Every helper is marked nonblocking so it can run on the render
 * path.
 */
#pragma once
#include <cstring>

#include "AAX.h"
#include "nonblocking.h"

namespace AAX
{

inline bool IsNoteOn(const AAX_CMidiPacket* inPacket) TVX_NONBLOCKING
{
    // A note-on status with velocity 0 counts as a note-off, so IsNoteOn and IsNoteOff never both
    // hold for one packet.
    return (inPacket->mData[0] & 0xF0) == 0x90 && inPacket->mData[2] != 0;
}

inline bool IsNoteOff(const AAX_CMidiPacket* inPacket) TVX_NONBLOCKING
{
    const uint8_t kind = inPacket->mData[0] & 0xF0;
    return kind == 0x80 || (kind == 0x90 && inPacket->mData[2] == 0);
}

// Controller 126 (mono mode), or 120, 123, 124, 125 or 127 with value 0.
inline bool IsAllNotesOff(const AAX_CMidiPacket* inPacket) TVX_NONBLOCKING
{
    if ((inPacket->mData[0] & 0xF0) != 0xB0)
        return false;
    const uint8_t controller = inPacket->mData[1];
    if (controller == 126)
        return true;
    const bool modeMessage = controller == 120 || controller == 123 || controller == 124 ||
                             controller == 125 || controller == 127;
    return modeMessage && inPacket->mData[2] == 0;
}

inline AAX_CBoolean IsParameterIDEqual(AAX_CParamID inIdentifier1,
                                       AAX_CParamID inIdentifier2) TVX_NONBLOCKING
{
    // Two null identifiers compare equal and one null never matches, so strcmp never receives a
    // null.
    if (inIdentifier1 == nullptr || inIdentifier2 == nullptr)
        return inIdentifier1 == inIdentifier2;
    return std::strcmp(inIdentifier1, inIdentifier2) == 0;
}

} // namespace AAX
