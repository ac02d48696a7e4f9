#include "platform/system/FileTime.h"

#include "platform/core/DateUtils.h"

#include <fcntl.h>
#include <sys/stat.h>

uint64_t FileTimeToUInt64(const FILETIME& ft)
{
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME UInt64ToFileTime(uint64_t v)
{
    FILETIME ft;
    ft.dwLowDateTime = uint32_t(v);
    ft.dwHighDateTime = uint32_t(v >> 32);
    return ft;
}

bool IsZeroFileTime(const FILETIME& ft)
{
    return ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0;
}

FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds)
{
    const int64_t ticks = seconds * 10000000 + nanoseconds / 100;
    if (ticks < -int64_t(FileTimeUnixEpoch)) return FILETIME();  // before 1601
    return UInt64ToFileTime(uint64_t(int64_t(FileTimeUnixEpoch) + ticks));
}

void FileTimeToUnixTime(const FILETIME& ft, int64_t& seconds, int64_t& nanoseconds)
{
    const int64_t ticks = int64_t(FileTimeToUInt64(ft) - FileTimeUnixEpoch);
    seconds = ticks / 10000000;
    int64_t rest = ticks % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    nanoseconds = rest * 100;
}

bool ReadFileStatus(const AnsiString& path, TFileStatus& status)
{
    status = TFileStatus();
    struct statx sx {};
    if (path.IsEmpty() || statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    TFileTimes& times = status.Times;
    times.LastAccess = UnixTimeToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    times.LastWrite = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    if (sx.stx_mask & STATX_BTIME) {
        times.Creation = UnixTimeToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
        times.HasCreation = true;
    }
    status.IsFolder = S_ISDIR(sx.stx_mode);
    status.Size = status.IsFolder ? 0 : uint64_t(sx.stx_size);
    return true;
}

bool ReadFileTimes(const AnsiString& path, TFileTimes& times)
{
    TFileStatus status;
    const bool ok = ReadFileStatus(path, status);
    times = status.Times;
    return ok;
}

bool WriteFileTimes(const AnsiString& path, const FILETIME& lastAccess, const FILETIME& lastWrite)
{
    if (path.IsEmpty()) return false;
    timespec ts[2];
    const FILETIME* src[2] = {&lastAccess, &lastWrite};
    for (int i = 0; i < 2; ++i) {
        if (IsZeroFileTime(*src[i])) {
            ts[i].tv_sec = 0;
            ts[i].tv_nsec = UTIME_OMIT;
        } else {
            int64_t s, ns;
            FileTimeToUnixTime(*src[i], s, ns);
            ts[i].tv_sec = time_t(s);
            ts[i].tv_nsec = long(ns);
        }
    }
    return utimensat(AT_FDCWD, path.c_str(), ts, 0) == 0;
}

int32_t FileAge(const AnsiString& path)
{
    TFileStatus status;
    if (!ReadFileStatus(path, status) || status.IsFolder) return -1;
    int64_t seconds, nanoseconds;
    FileTimeToUnixTime(status.Times.LastWrite, seconds, nanoseconds);
    const time_t t = time_t(seconds);
    tm local {};
    if (!localtime_r(&t, &local)) return -1;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) return -1;
    const uint32_t date = uint32_t(year - 1980) << 9 | uint32_t(local.tm_mon + 1) << 5 | uint32_t(local.tm_mday);
    const uint32_t time = uint32_t(local.tm_hour) << 11 | uint32_t(local.tm_min) << 5 | uint32_t(local.tm_sec / 2);
    return int32_t(date << 16 | time);
}

TDateTime FileTimeToLocalDateTime(const FILETIME& ft)
{
    if (IsZeroFileTime(ft)) return 0;
    int64_t seconds, nanoseconds;
    FileTimeToUnixTime(ft, seconds, nanoseconds);
    const time_t t = time_t(seconds);
    tm local {};
    TDateTime date, time;
    if (!localtime_r(&t, &local) || !TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date) ||
        !TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec, int(nanoseconds / 1000000), time))
        return 0;
    return ComposeDateTime(date, time);
}

struct tm LocalDateTimeToTm(TDateTime localDateTime, int* ms)
{
    Word y, mo, d, h, mi, s, msec;
    DecodeDateTime(localDateTime, y, mo, d, h, mi, s, msec);
    tm local {};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    // timegm normalises a copy: the calendar's week day and year day, no zone involved.
    tm normal = local;
    timegm(&normal);
    local.tm_wday = normal.tm_wday;
    local.tm_yday = normal.tm_yday;
    local.tm_isdst = -1;
    if (ms) *ms = msec;
    return local;
}

FILETIME LocalDateTimeToFileTime(TDateTime localDateTime)
{
    int ms = 0;
    tm local = LocalDateTimeToTm(localDateTime, &ms);
    const time_t t = mktime(&local);
    if (t == time_t(-1)) return FILETIME();
    return UnixTimeToFileTime(int64_t(t), int64_t(ms) * 1000000);
}
