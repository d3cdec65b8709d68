#pragma once
// Basic types of the AAX interfaces: result and identifier types, MIDI packets and streams.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AAX_Errors.h"

typedef int32_t AAX_Result;
typedef uint32_t AAX_CTypeID;
typedef const char* AAX_CParamID;
typedef int32_t AAX_CFieldIndex;
typedef uint8_t AAX_CBoolean;
typedef uint32_t AAX_CSelector;
typedef float AAX_CSampleRate;
typedef int32_t AAX_CPropertyValue;
typedef std::string AAX_CString;

// Longest parameter identifier, terminating zero included.
static const size_t kAAX_ParameterIdentifierMaxSize = 32;

// Context field index of a member of a render context made of pointer-sized fields.
#define AAX_FIELD_INDEX(aContextType, aMember)                                                     \
    ((AAX_CFieldIndex)(offsetof(aContextType, aMember) / sizeof(void*)))

// One MIDI message of a render call: the sample offset in the buffer comes first, the status
// byte sits at byte 8. Hosts and plug-ins step through arrays of packets 16 bytes at a time.
struct AAX_CMidiPacket
{
    uint32_t mTimestamp;
    uint32_t mLength;
    uint8_t mData[4];
    AAX_CBoolean mIsImmediate;
    uint8_t mReserved[3];
};
static_assert(sizeof(AAX_CMidiPacket) == 16, "packets are stepped through 16 bytes at a time");
static_assert(offsetof(AAX_CMidiPacket, mData) == 8, "status byte at byte 8");

struct AAX_CMidiStream
{
    uint32_t mBufferSize;
    AAX_CMidiPacket* mBuffer;
};
