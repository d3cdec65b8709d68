#pragma once
// CoreFoundation for this platform: reference-counted strings, arrays, URLs, dictionaries,
// numbers, data, bundles found by identifier, and one run loop per thread with timers.
//
// Ownership follows the usual rule: functions with Create or Copy in their name return an
// object the caller releases once; Get functions return an object the caller does not own.
// Constant strings (CFSTR, kCFRunLoopDefaultMode) ignore retain and release.
//
// Functions named Tvx... exist only here. They stand for what a host does on the real
// platform by other means: registering a loaded bundle and driving the run loop's clock.
// Misuse (null objects, wrong types, indices out of range) is reported on stderr and answered
// with a null or false result; it never aborts.

#include <MacTypes.h>
#include <stddef.h>

#if defined(__GNUC__)
#define CF_EXPORT extern __attribute__((visibility("default")))
#else
#define CF_EXPORT extern
#endif

#ifdef __cplusplus
extern "C"
{
#endif

    /* ---- base types ---------------------------------------------------------------------- */

    typedef const void* CFTypeRef;
    typedef long CFIndex;
    typedef unsigned long CFTypeID;
    typedef unsigned long CFHashCode;
    typedef unsigned long CFOptionFlags;
    typedef double CFTimeInterval;
    typedef double CFAbsoluteTime;

    typedef struct
    {
        CFIndex location;
        CFIndex length;
    } CFRange;

    typedef const struct __CFAllocator* CFAllocatorRef;
#define kCFAllocatorDefault ((CFAllocatorRef)0)

    typedef const struct __CFString* CFStringRef;
    typedef const struct __CFArray* CFArrayRef;
    typedef struct __CFArray* CFMutableArrayRef;
    typedef const struct __CFDictionary* CFDictionaryRef;
    typedef struct __CFDictionary* CFMutableDictionaryRef;
    typedef const struct __CFNumber* CFNumberRef;
    typedef const struct __CFData* CFDataRef;
    typedef struct __CFData* CFMutableDataRef;
    typedef const struct __CFURL* CFURLRef;
    typedef struct __CFBundle* CFBundleRef;
    typedef struct __CFRunLoop* CFRunLoopRef;
    typedef struct __CFRunLoopTimer* CFRunLoopTimerRef;
    typedef CFTypeRef CFPropertyListRef;
    typedef CFStringRef CFRunLoopMode;

    typedef enum
    {
        kCFCompareLessThan = -1,
        kCFCompareEqualTo = 0,
        kCFCompareGreaterThan = 1
    } CFComparisonResult;

    /* ---- any object ---------------------------------------------------------------------- */

    // Returns cf. Retaining null is reported and returns null.
    CF_EXPORT CFTypeRef CFRetain(CFTypeRef cf);
    // Releasing null is reported and ignored.
    CF_EXPORT void CFRelease(CFTypeRef cf);
    // Constant strings answer a very large count.
    CF_EXPORT CFIndex CFGetRetainCount(CFTypeRef cf);
    CF_EXPORT CFTypeID CFGetTypeID(CFTypeRef cf);
    // Same type and same content (strings, numbers, data, URLs, arrays, dictionaries).
    CF_EXPORT Boolean CFEqual(CFTypeRef a, CFTypeRef b);
    CF_EXPORT CFHashCode CFHash(CFTypeRef cf);

    /* ---- strings ------------------------------------------------------------------------- */

    typedef UInt32 CFStringEncoding;
    enum
    {
        kCFStringEncodingMacRoman = 0,
        kCFStringEncodingISOLatin1 = 0x0201,
        kCFStringEncodingASCII = 0x0600,
        kCFStringEncodingUTF8 = 0x08000100
    };
    // Bytes above 0x7F in ASCII input are taken as the same code points (as Latin-1);
    // MacRoman is accepted for ASCII text only.

    typedef CFOptionFlags CFStringCompareFlags;
    enum
    {
        kCFCompareCaseInsensitive = 1
    };

    // An immortal string, one object per distinct text, shared by every library in the process.
    CF_EXPORT CFStringRef __CFStringMakeConstantString(const char* cStr);
#define CFSTR(cStr) __CFStringMakeConstantString("" cStr "")

    CF_EXPORT CFTypeID CFStringGetTypeID(void);
    // Null cStr, an unsupported encoding or malformed UTF-8 give null.
    CF_EXPORT CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                                    CFStringEncoding encoding);
    CF_EXPORT CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef s);
    // Length in UTF-16 code units.
    CF_EXPORT CFIndex CFStringGetLength(CFStringRef s);
    // False (and "" in the buffer when it has room) when the buffer is too small or a character
    // has no encoding; NUL-terminated on success.
    CF_EXPORT Boolean CFStringGetCString(CFStringRef s, char* buffer, CFIndex bufferSize,
                                         CFStringEncoding encoding);
    // The string's own bytes when they already are in that encoding, else null.
    CF_EXPORT const char* CFStringGetCStringPtr(CFStringRef s, CFStringEncoding encoding);
    CF_EXPORT CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
    // UTF-8 with the terminating NUL; false (and "" when there is room) when it does not fit.
    CF_EXPORT Boolean CFStringGetFileSystemRepresentation(CFStringRef s, char* buffer,
                                                          CFIndex maxBufLen);
    // An upper bound of the size above, NUL included.
    CF_EXPORT CFIndex CFStringGetMaximumSizeOfFileSystemRepresentation(CFStringRef s);
    CF_EXPORT CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b,
                                                 CFStringCompareFlags options);
    // Immutable array of retained strings. Without the separator the array holds the string
    // itself (also for ""); adjacent separators give empty strings.
    CF_EXPORT CFArrayRef CFStringCreateArrayBySeparatingStrings(CFAllocatorRef alloc, CFStringRef s,
                                                                CFStringRef separator);

    /* ---- arrays -------------------------------------------------------------------------- */

    typedef const void* (*CFArrayRetainCallBack)(CFAllocatorRef allocator, const void* value);
    typedef void (*CFArrayReleaseCallBack)(CFAllocatorRef allocator, const void* value);
    typedef CFStringRef (*CFArrayCopyDescriptionCallBack)(const void* value);
    typedef Boolean (*CFArrayEqualCallBack)(const void* value1, const void* value2);
    typedef struct
    {
        CFIndex version;
        CFArrayRetainCallBack retain;
        CFArrayReleaseCallBack release;
        CFArrayCopyDescriptionCallBack copyDescription;
        CFArrayEqualCallBack equal;
    } CFArrayCallBacks;
    // Elements are CF objects, retained while in the array. Null callbacks keep raw pointers.
    CF_EXPORT const CFArrayCallBacks kCFTypeArrayCallBacks;

    CF_EXPORT CFTypeID CFArrayGetTypeID(void);
    CF_EXPORT CFArrayRef CFArrayCreate(CFAllocatorRef alloc, const void** values, CFIndex numValues,
                                       const CFArrayCallBacks* callBacks);
    // capacity 0 = unbounded; otherwise appends beyond it are refused.
    CF_EXPORT CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                                     const CFArrayCallBacks* callBacks);
    // Immutable; same callbacks as the source.
    CF_EXPORT CFArrayRef CFArrayCreateCopy(CFAllocatorRef alloc, CFArrayRef array);
    CF_EXPORT CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity,
                                                         CFArrayRef array);
    CF_EXPORT CFIndex CFArrayGetCount(CFArrayRef array);
    // Null for an index out of range.
    CF_EXPORT const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
    // Refused (reported) on an immutable array.
    CF_EXPORT void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
    CF_EXPORT void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index);
    CF_EXPORT void CFArrayRemoveAllValues(CFMutableArrayRef array);

    /* ---- dictionaries, numbers, data (property lists) ------------------------------------ */

    typedef const void* (*CFDictionaryRetainCallBack)(CFAllocatorRef allocator, const void* value);
    typedef void (*CFDictionaryReleaseCallBack)(CFAllocatorRef allocator, const void* value);
    typedef CFStringRef (*CFDictionaryCopyDescriptionCallBack)(const void* value);
    typedef Boolean (*CFDictionaryEqualCallBack)(const void* value1, const void* value2);
    typedef CFHashCode (*CFDictionaryHashCallBack)(const void* value);
    typedef struct
    {
        CFIndex version;
        CFDictionaryRetainCallBack retain;
        CFDictionaryReleaseCallBack release;
        CFDictionaryCopyDescriptionCallBack copyDescription;
        CFDictionaryEqualCallBack equal;
        CFDictionaryHashCallBack hash;
    } CFDictionaryKeyCallBacks;
    typedef struct
    {
        CFIndex version;
        CFDictionaryRetainCallBack retain;
        CFDictionaryReleaseCallBack release;
        CFDictionaryCopyDescriptionCallBack copyDescription;
        CFDictionaryEqualCallBack equal;
    } CFDictionaryValueCallBacks;
    CF_EXPORT const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
    CF_EXPORT const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

    CF_EXPORT CFTypeID CFDictionaryGetTypeID(void);
    CF_EXPORT CFMutableDictionaryRef CFDictionaryCreateMutable(
        CFAllocatorRef alloc, CFIndex capacity, const CFDictionaryKeyCallBacks* keyCallBacks,
        const CFDictionaryValueCallBacks* valueCallBacks);
    CF_EXPORT CFIndex CFDictionaryGetCount(CFDictionaryRef dict);
    // Null when absent.
    CF_EXPORT const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key);
    CF_EXPORT Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key,
                                                    const void** value);
    CF_EXPORT Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key);
    // Adds or replaces.
    CF_EXPORT void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key,
                                        const void* value);
    CF_EXPORT void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key);

    typedef CFIndex CFNumberType;
    enum
    {
        kCFNumberSInt8Type = 1,
        kCFNumberSInt16Type = 2,
        kCFNumberSInt32Type = 3,
        kCFNumberSInt64Type = 4,
        kCFNumberFloat32Type = 5,
        kCFNumberFloat64Type = 6,
        kCFNumberCharType = 7,
        kCFNumberShortType = 8,
        kCFNumberIntType = 9,
        kCFNumberLongType = 10,
        kCFNumberLongLongType = 11,
        kCFNumberFloatType = 12,
        kCFNumberDoubleType = 13,
        kCFNumberCFIndexType = 14
    };
    CF_EXPORT CFTypeID CFNumberGetTypeID(void);
    CF_EXPORT CFNumberRef CFNumberCreate(CFAllocatorRef alloc, CFNumberType type,
                                         const void* valuePtr);
    // Converts to the asked type; false when the value does not fit exactly (the converted value
    // is still stored).
    CF_EXPORT Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr);

    CF_EXPORT CFTypeID CFDataGetTypeID(void);
    CF_EXPORT CFDataRef CFDataCreate(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length);
    CF_EXPORT CFMutableDataRef CFDataCreateMutable(CFAllocatorRef alloc, CFIndex capacity);
    CF_EXPORT void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length);
    CF_EXPORT CFIndex CFDataGetLength(CFDataRef data);
    CF_EXPORT const UInt8* CFDataGetBytePtr(CFDataRef data);

    /* ---- URLs (file URLs only) ----------------------------------------------------------- */

    typedef CFIndex CFURLPathStyle;
    enum
    {
        kCFURLPOSIXPathStyle = 0
    };

    CF_EXPORT CFTypeID CFURLGetTypeID(void);
    // A relative path is taken against the current working directory.
    CF_EXPORT CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc,
                                                               const UInt8* buffer, CFIndex bufLen,
                                                               Boolean isDirectory);
    CF_EXPORT CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath,
                                                     CFURLPathStyle pathStyle, Boolean isDirectory);
    // The plain path: escapes decoded, no trailing slash (except for "/").
    CF_EXPORT CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle);
    // The URL's path: percent escapes kept (a space is %20), folders end with "/".
    CF_EXPORT CFStringRef CFURLCopyPath(CFURLRef url);
    CF_EXPORT CFStringRef CFURLGetString(CFURLRef url);
    CF_EXPORT Boolean CFURLHasDirectoryPath(CFURLRef url);
    CF_EXPORT Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase,
                                                       UInt8* buffer, CFIndex maxBufLen);
    // The parent folder; "/" stays "/".
    CF_EXPORT CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef alloc, CFURLRef url);
    CF_EXPORT CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url,
                                                             CFStringRef pathComponent,
                                                             Boolean isDirectory);
    CF_EXPORT CFStringRef CFURLCopyLastPathComponent(CFURLRef url);

    /* ---- bundles ------------------------------------------------------------------------- */
    // A bundle is a folder holding Contents/Info.plist (with CFBundleIdentifier),
    // Contents/MacOS/<CFBundleExecutable>.so and Contents/Resources/.

    CF_EXPORT CFTypeID CFBundleGetTypeID(void);
    // The registered bundle with that identifier (not retained), or null.
    CF_EXPORT CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID);
    // Registers the folder (as TvxCFBundleRegister) and returns it retained; null when refused.
    CF_EXPORT CFBundleRef CFBundleCreate(CFAllocatorRef alloc, CFURLRef bundleURL);
    CF_EXPORT CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
    CF_EXPORT CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
    // String values of Info.plist (not retained), or null.
    CF_EXPORT CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
    // <root>/Contents/Resources[/subDirName]/<name>[.<type>] when that file or folder exists;
    // type is given without the dot. Null when absent, for names or types holding "/" or a ".."
    // component, and for a sub-folder or link that would leave the bundle's own Resources folder
    // (a linked Resources or Contents folder included).
    CF_EXPORT CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName,
                                               CFStringRef resourceType, CFStringRef subDirName);
    // dlopen of Contents/MacOS/<CFBundleExecutable>.so (or the name as written): a regular file
    // whose real path lies in the bundle's own Contents/MacOS (a linked MacOS or Contents folder
    // leads outside). Once loaded, the library stays for the process's lifetime.
    CF_EXPORT Boolean CFBundleLoadExecutable(CFBundleRef bundle);
    CF_EXPORT Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
    CF_EXPORT void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName);

    // Host side: results of TvxCFBundleRegister.
    enum
    {
        kTvxCFBundleRegistered = 0,
        kTvxCFBundleAlreadyRegistered = 1, /* same folder again: the existing bundle is returned */
        kTvxCFBundleBadArgument = -1,      /* null or empty path */
        kTvxCFBundleNoFolder = -2,         /* the path is not a folder */
        kTvxCFBundleNoInfoPlist = -3,      /* Contents/Info.plist missing, unusable or over 1 MB */
        kTvxCFBundleNoIdentifier = -4,     /* Info.plist without CFBundleIdentifier */
        kTvxCFBundleDuplicateIdentifier =
            -5,                              /* another folder is registered with that identifier */
        kTvxCFBundleUnreadableInfoPlist = -6 /* a binary property list, or not UTF-8 */
    };
    // Host side: registers the bundle folder, as a host does when it loads a deliverable; from
    // then on CFBundleGetBundleWithIdentifier finds it. Returns the bundle (not retained; the
    // registry keeps it until TvxCFBundleUnregister) or null when refused. status may be null.
    CF_EXPORT CFBundleRef TvxCFBundleRegister(const char* bundleFolder, int* status);
    // Host side: forgets the bundle; it goes away when nobody else holds it.
    CF_EXPORT Boolean TvxCFBundleUnregister(CFBundleRef bundle);
    // Human-readable text of a registration status.
    CF_EXPORT const char* TvxCFBundleStatusText(int status);
    // Host side: CFBundleLoadExecutable without the report: null when loaded, else why not (held
    // by the bundle until its next load attempt).
    CF_EXPORT const char* TvxCFBundleLoadExecutableOrExplain(CFBundleRef bundle);

    /* ---- run loop ------------------------------------------------------------------------ */
    // One run loop per thread, created on first use and released when the thread ends. Every run
    // loop has its own clock (seconds, CFAbsoluteTime). A new loop's clock is driven: it stands at
    // 1.0 and moves only when the loop runs (CFRunLoopRunInMode(mode, t) or TvxCFRunLoopAdvance
    // advance it by t at once, firing every timer that falls due in time order, each at its own
    // fire date). TvxCFRunLoopSetWallClock makes it follow the wall clock instead, without a jump.
    // Timers fire only on the thread that owns the loop, inside a run of a mode they were added
    // to. Timers may be added and removed from any thread, and from inside their own callback.

    CF_EXPORT const CFStringRef kCFRunLoopDefaultMode;
    // Adding to the common modes adds to the default mode.
    CF_EXPORT const CFStringRef kCFRunLoopCommonModes;

    enum
    {
        kCFRunLoopRunFinished = 1,      /* nothing scheduled in the mode */
        kCFRunLoopRunStopped = 2,       /* CFRunLoopStop */
        kCFRunLoopRunTimedOut = 3,      /* the time has passed */
        kCFRunLoopRunHandledSource = 4, /* returnAfterSourceHandled and a performed function ran */
        kTvxCFRunLoopRunRefused = -1    /* bad arguments, or a loop that is not the caller's */
    };

    CF_EXPORT CFTypeID CFRunLoopGetTypeID(void);
    CF_EXPORT CFRunLoopRef CFRunLoopGetCurrent(void);
    CF_EXPORT CFRunLoopRef CFRunLoopGetMain(void);
    // The calling thread's run loop, for seconds on its clock.
    CF_EXPORT SInt32 CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds,
                                        Boolean returnAfterSourceHandled);
    // Any thread: the innermost running CFRunLoopRunInMode of that loop returns at once (a
    // driven clock then stands at the last firing). Ignored while the loop is not running.
    CF_EXPORT void CFRunLoopStop(CFRunLoopRef rl);
    // Any thread: a loop waiting on the wall clock looks at its timers and functions again.
    CF_EXPORT void CFRunLoopWakeUp(CFRunLoopRef rl);
    // The calling thread's run loop clock (see above).
    CF_EXPORT CFAbsoluteTime CFAbsoluteTimeGetCurrent(void);

    typedef struct
    {
        CFIndex version;
        void* info;
        const void* (*retain)(const void* info);
        void (*release)(const void* info);
        CFStringRef (*copyDescription)(const void* info);
    } CFRunLoopTimerContext;
    typedef void (*CFRunLoopTimerCallBack)(CFRunLoopTimerRef timer, void* info);

    CF_EXPORT CFTypeID CFRunLoopTimerGetTypeID(void);
    // fireDate on the clock of the loop it will be added to (dates are kept to the microsecond);
    // interval 0 (or less) fires once and then invalidates the timer, unless its callback set a
    // new fire date; a repeating timer's next fire date is its fire date + interval (at least
    // 0.1 ms). A driven step fires every tick it covers; on the wall clock a late loop fires once
    // and skips the ticks it missed.
    // The context is copied; its info is retained (when retain is given) and released once, when
    // the timer is invalidated or destroyed.
    CF_EXPORT CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef alloc, CFAbsoluteTime fireDate,
                                                     CFTimeInterval interval, CFOptionFlags flags,
                                                     CFIndex order, CFRunLoopTimerCallBack callout,
                                                     CFRunLoopTimerContext* context);
    // The loop retains the timer while it is in any of its modes. A timer belongs to one loop;
    // adding it to a second loop, or adding an invalid timer, is refused.
    CF_EXPORT void CFRunLoopAddTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode);
    CF_EXPORT void CFRunLoopRemoveTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer,
                                        CFRunLoopMode mode);
    CF_EXPORT Boolean CFRunLoopContainsTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer,
                                             CFRunLoopMode mode);
    // Removes it from every mode of its loop for good.
    CF_EXPORT void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer);
    CF_EXPORT Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer);
    CF_EXPORT Boolean CFRunLoopTimerDoesRepeat(CFRunLoopTimerRef timer);
    CF_EXPORT CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer);
    CF_EXPORT CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer);
    // Re-arms the timer; it then fires after timers already due at the same date.
    CF_EXPORT void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timer, CFAbsoluteTime fireDate);

    // Host side: the owner thread runs the loop's default mode for that many milliseconds of its
    // driven clock. Refused for a loop following the wall clock, another thread's loop, and a
    // negative or non-finite time.
    CF_EXPORT SInt32 TvxCFRunLoopAdvance(CFRunLoopRef rl, double milliseconds);
    // Host side: true = follow the wall clock, false = driven clock (the default).
    CF_EXPORT void TvxCFRunLoopSetWallClock(CFRunLoopRef rl, Boolean followWallClock);
    CF_EXPORT Boolean TvxCFRunLoopFollowsWallClock(CFRunLoopRef rl);
    // The loop's clock in seconds.
    CF_EXPORT CFAbsoluteTime TvxCFRunLoopGetTime(CFRunLoopRef rl);
    // Any thread: calls function(info) on the loop's thread at the next run of that mode (or of
    // the default mode for the common modes), in the order posted. Not cancellable: use a timer
    // when a delivery may have to be withdrawn.
    CF_EXPORT Boolean TvxCFRunLoopPerformFunction(CFRunLoopRef rl, CFRunLoopMode mode,
                                                  void (*function)(void* info), void* info);

#ifdef __cplusplus
}
#endif
