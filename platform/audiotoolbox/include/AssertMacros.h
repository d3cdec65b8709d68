#pragma once
// Failed-check reporting: verify_noerr(expr) evaluates expr and, when it is not 0, prints
// "AssertMacros: <expr> == 0 , <message> file: <file>, line: <line>" to standard error and
// goes on.
#include <stdio.h>

#define DEBUG_ASSERT_MESSAGE(name, assertion, label, message, file, line, value)                   \
    fprintf(stderr, "AssertMacros: %s, %s file: %s, line: %d\n", assertion,                        \
            (message) != 0 ? (message) : "", file, line)

#define __Verify_noErr(errorCode)                                                                  \
    do                                                                                             \
    {                                                                                              \
        long evalOnceErrorCode = (long)(errorCode);                                                \
        if (evalOnceErrorCode != 0)                                                                \
            DEBUG_ASSERT_MESSAGE("", #errorCode " == 0 ", 0, 0, __FILE__, __LINE__,                \
                                 evalOnceErrorCode);                                               \
    } while (0)

#ifndef verify_noerr
#define verify_noerr(errorCode) __Verify_noErr(errorCode)
#endif
