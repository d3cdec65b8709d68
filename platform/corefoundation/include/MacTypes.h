/*
 * Maps classic Mac scalar names onto fixed-width standard types. Boolean is one unsigned byte, and
 * OSStatus is a signed 32-bit code that is zero (noErr) on success.
 */
#pragma once
// Basic scalar types shared by the Apple platform stand-ins.
#include <stdint.h>

typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef float Float32;
typedef double Float64;
typedef unsigned char Boolean;
typedef UInt8 Byte;
typedef SInt32 OSStatus;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;
typedef char* Ptr;
typedef Ptr* Handle;

enum
{
    noErr = 0
};
