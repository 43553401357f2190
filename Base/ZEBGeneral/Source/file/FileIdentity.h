#pragma once

class ZEBFileInfo;

// Whether two descriptors name one existing file: the same RAM-disk name, or disk paths
// that lead to the same file (disk folders may coincide and names are found regardless of
// case). A copy or archive written onto its own source would empty it first.
bool isSameFile(const ZEBFileInfo& a, const ZEBFileInfo& b);

// Whether a disk path names the folder itself or anything below it (a copy of a folder into
// itself would never end).
bool isInsideFolder(const ZEBFileInfo& folder, const ZEBFileInfo& path);
