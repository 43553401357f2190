#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/time/CalendarTime.h"

// The node's file shell on POSIX: folders, attributes, free space, raw files, listings and
// file times. Paths arrive in the framework's form (backslash-separated, names usually
// upper case); every function translates them: backslashes become slashes and each part
// of the path that exists under another case is found case-insensitively, so that
// "SYSCONF.TXT" and "SysConf.txt" name the same file, as on the PC the files come from.

// Attribute flags the framework knows (the PC's own values).
inline constexpr std::uint16_t FSH_ATTR_READONLY = 1;
inline constexpr std::uint16_t FSH_ATTR_HIDDEN = 2;
inline constexpr std::uint16_t FSH_ATTR_SYSTEM = 4;
inline constexpr std::uint16_t FSH_ATTR_DIRECTORY = 16;
inline constexpr std::uint16_t FSH_ATTR_ARCHIVE = 32;
inline constexpr std::uint16_t FSH_ATTR_MASK = 0x37;

// A raw file; null stands for no file.
struct FshFile;
using FSH_HANDLE = FshFile*;

// One entry found by a listing.
struct FshEntry {
    std::string name;
    std::uint16_t attributes = 0;
    // Bytes; files of 4 GiB or more are reported as 0x7FFFFFFF in the 32-bit sizes of the
    // framework (see fshClampSize).
    std::int64_t size = 0;
    std::time_t lastWrite = 0;
};

// Path translation: backslashes to slashes, existing parts found case-insensitively.
std::string fshNativePath(const char* path);

// Folders and files
bool fshMakeDirectory(const char* path);
int fshChangeDirectory(const char* path);
bool fshCurrentDirectory(std::string& out);
bool fshExists(const char* path);
bool fshIsDirectory(const char* path);
// Flags of an existing path; 0 for a path that does not exist.
std::uint16_t fshGetAttributes(const char* path);
bool fshSetAttributes(const char* path, std::uint16_t attributes);
bool fshDeleteFile(const char* path);
bool fshRenameFile(const char* oldPath, const char* newPath);
bool fshRemoveDirectory(const char* path, bool recursive);
bool fshDiskSizeMB(const char* path, double& out);
bool fshDiskFreeMB(const char* path, double& out);
// size rounded up to whole allocation units of the volume holding path; unchanged when the
// unit cannot be learnt.
std::int32_t fshRoundToAllocationUnit(const char* path, std::int32_t size);
// The rounding itself; a unit of 0 or less leaves the size unchanged.
std::int32_t fshRoundUp(std::int32_t size, std::int32_t unit);
std::int32_t fshClampSize(std::int64_t size);

// Raw files; modes 1..8 as the framework's file objects use them.
FSH_HANDLE fshOpenFile(const char* path, int mode);
bool fshCloseFile(FSH_HANDLE handle);
std::int32_t fshWriteFile(FSH_HANDLE handle, const void* data, std::int32_t count);
std::int32_t fshReadFile(FSH_HANDLE handle, void* buffer, std::int32_t count);
std::int32_t fshFileSize(FSH_HANDLE handle);
std::int32_t fshStreamFileSize(std::FILE* stream);
// Local times in seconds since the epoch; null arguments are skipped. A POSIX file system
// keeps no creation time: the time of the last status change stands for it, and setting
// it has no effect.
bool fshGetFileTimesRaw(FSH_HANDLE handle, std::time_t* created, std::time_t* accessed, std::time_t* written);
bool fshSetFileTimesRaw(FSH_HANDLE handle, const std::time_t* created, const std::time_t* accessed,
                        const std::time_t* written);

// The same in local calendar times (millisecond 0); null arguments are skipped.
bool fshGetFileTimes(FSH_HANDLE handle, CalendarTime* created, CalendarTime* accessed, CalendarTime* written);
bool fshSetFileTimes(FSH_HANDLE handle, const CalendarTime* created, const CalendarTime* accessed,
                     const CalendarTime* written);
// A file time here is seconds since the epoch (UTC); the calendar side is local time.
void fshFileTimeToCalendar(std::time_t fileTime, CalendarTime& out);
void fshCalendarToFileTime(const CalendarTime& time, std::time_t& out);

// Listings. The pattern is a path whose last part may hold the wildcards * and ?; "*.*"
// matches every name; an empty pattern lists the current folder. False when nothing
// matches. "." and ".." are included as the PC lists them.
bool fshFindEntries(const char* pattern, std::vector<FshEntry>& out);
// The entry's name; with the date flag "\t%04d-%02d-%02d", with the time flag
// "\t%02d:%02d:%02d", of the local last-write time.
void fshFormatFileEntry(const FshEntry& entry, std::string& out, bool withDate, bool withTime);
bool fshCountFiles(std::int32_t& counter, const char* pattern, std::uint16_t mask);

// Labels, serial number and switch
bool fshDiskLabel(int diskKind, std::string& out);
bool fshSetDiskLabel(int diskKind, const char* text);
bool fshSerialNumberText(int unused, std::string& out);
bool fshSwitch();
void fshSetSwitch(bool on);
