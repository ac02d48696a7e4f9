#pragma once
// Windows file times (100-nanosecond units since 1601-01-01 UTC, two 32-bit halves; all
// zero means "unknown" or "leave unchanged") over the times Linux keeps.

#include "platform/core/AnsiString.h"
#include "platform/core/Clock.h"

#include <cstdint>
#include <ctime>

struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

inline constexpr uint64_t FileTimeUnixEpoch = 116444736000000000ULL;  // 1970-01-01 as FILETIME

uint64_t FileTimeToUInt64(const FILETIME& ft);
FILETIME UInt64ToFileTime(uint64_t v);
bool IsZeroFileTime(const FILETIME& ft);
FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds);
// Seconds and nanoseconds since 1970 (negative before it).
void FileTimeToUnixTime(const FILETIME& ft, int64_t& seconds, int64_t& nanoseconds);

// Local wall time (days since 1899-12-30) of a file time, and back; the zero file time and
// times that cannot be shown give 0.
TDateTime FileTimeToLocalDateTime(const FILETIME& ft);
FILETIME LocalDateTimeToFileTime(TDateTime localDateTime);
// The C library's record of a local date and time, week day and day of the year filled
// in; the zone fields are left to the caller (tm_isdst -1: unknown). ms gets the
// milliseconds.
struct tm LocalDateTimeToTm(TDateTime localDateTime, int* ms = nullptr);

// The three times of a file. Linux cannot set a creation time and keeps one only on some
// file systems: HasCreation tells whether Creation was read.
struct TFileTimes {
    FILETIME Creation;
    FILETIME LastAccess;
    FILETIME LastWrite;
    bool HasCreation = false;
};

// Follows links. False, with zeroed times, when the entry cannot be read.
bool ReadFileTimes(const AnsiString& path, TFileTimes& times);

// What a folder listing shows of an entry, from one look at it.
struct TFileStatus {
    TFileTimes Times;
    uint64_t Size = 0;  // 0 for folders
    bool IsFolder = false;
};
// Follows links. False, with everything zeroed, when the entry cannot be read.
bool ReadFileStatus(const AnsiString& path, TFileStatus& status);
// The age of a file as the DOS date-time integer of its last write in local time: year - 1980
// in bits 25..31, month, day, hour, minute, and the seconds halved in bits 0..4. Ages compare
// as integers with a resolution of two seconds. -1 when the entry cannot be read, is a folder,
// or lies outside 1980..2107.
int32_t FileAge(const AnsiString& path);
// Sets the access and write times; a zero time leaves that time as it is.
bool WriteFileTimes(const AnsiString& path, const FILETIME& lastAccess, const FILETIME& lastWrite);
