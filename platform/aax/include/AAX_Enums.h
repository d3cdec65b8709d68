/*
 * Declares the fixed integer values of the AAX enumerations this code uses. Each enum names its
 * underlying type, which fixes the width of the values passed across the interfaces.
 */
#pragma once
// Enumerations of the AAX interfaces (only the values this code base passes or reads).
#include <cstdint>

// Stem format: (layout index << 16) | channel count.
enum AAX_EStemFormat : int32_t
{
    AAX_eStemFormat_None = 0,
    AAX_eStemFormat_Mono = 1,
    AAX_eStemFormat_Stereo = (1 << 16) | 2,
    AAX_eStemFormat_LCR = (2 << 16) | 3
};
// Keeps the low 16 bits. Stereo gives 2 and LCR gives 3. Mono gives 1, since its layout index is
// 0. None gives 0.
#define AAX_STEM_FORMAT_CHANNEL_COUNT(aStemFormat) ((uint16_t)((aStemFormat)&0xFFFF))

enum AAX_EPlugInCategory : uint32_t
{
    AAX_ePlugInCategory_Effect = 0x2000
};

enum AAX_EParameterType : int32_t
{
    AAX_eParameterType_Discrete = 0,
    // Continuous is the type AAX_CParameter reports until SetType changes it.
    AAX_eParameterType_Continuous = 1
};

// This is the source argument of UpdateParameterNormalizedValue.
enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    AAX_eUpdateSource_Parameter = 1,
    AAX_eUpdateSource_Chunk = 2,
    AAX_eUpdateSource_Delay = 3
};

enum AAX_EMIDINodeType : uint32_t
{
    AAX_eMIDINodeType_LocalInput = 0,
    AAX_eMIDINodeType_LocalOutput = 1,
    AAX_eMIDINodeType_Global = 2,
    AAX_eMIDINodeType_Transport = 3
};

enum AAX_EDataInPortType : uint32_t
{
    AAX_eDataInPortType_Unbuffered = 0,
    // The latest posted packet is delivered at each render call.
    AAX_eDataInPortType_Buffered = 1
};

enum AAX_EPrivateDataOptions : uint32_t
{
    AAX_ePrivateDataOptions_DefaultOptions = 0
};

enum AAX_EMeterType : int32_t
{
    AAX_eMeterType_CLGain = 2
};
enum AAX_EMeterOrientation : int32_t
{
    AAX_eMeterOrientation_Default = 0
};

enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_UIView = 2,
    AAX_eViewContainer_Type_HWND = 3
};

// Each modifier is a distinct bit, so several can be combined with OR. None means that no bits are
// set.
enum AAX_EModifiers : uint32_t
{
    AAX_eModifiers_None = 0,
    AAX_eModifiers_Shift = 0x1,
    AAX_eModifiers_Control = 0x2,
    AAX_eModifiers_Option = 0x4,
    AAX_eModifiers_Command = 0x8,
    AAX_eModifiers_SecondaryButton = 0x10
};

// Log and Dialog are distinct bits passed as the flags of HandleAssertFailure.
enum AAX_EAssertFlags : int32_t
{
    AAX_eAssertFlags_Log = 1,
    AAX_eAssertFlags_Dialog = 2
};
