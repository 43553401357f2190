#pragma once

class IDbLinearScaling;
class ZEBFile;

// Copies a file into another, destination first. With lock, the process-wide file-copy lock
// is held for the call. The destination is closed, the source opened for binary reading
// (false when that fails), the destination created anew for binary writing (false when that
// fails); the bytes go across in 512-byte blocks, pausing 1 ms after every configured number
// of writes. The progress scaling, when given, hears the bytes copied after each block and
// the total at the end. A completed copy gives the destination the source's file times.
// A failed read or write returns false and removes the partial destination, so no
// half-written file is left under the destination's name. A destination that is the source
// itself (the same disk file under any name) is refused with false and both stay untouched.
bool copyFile(ZEBFile& destination, ZEBFile& source, IDbLinearScaling* progress = nullptr, bool lock = true);
bool copyFile(ZEBFile& destination, ZEBFile& source, bool lock);

// Opens the file for reading and closes it again: whether that worked.
bool canOpenForReading(ZEBFile& file);

// Writes between two 1 ms pauses of a copy; 0 (the default) never pauses.
void setFileCopyWriteThrottle(int writes);
