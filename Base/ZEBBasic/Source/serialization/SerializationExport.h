#pragma once

// Include this header (not boost's export header alone) in every file that registers an
// export key with BOOST_CLASS_EXPORT_GUID / BOOST_CLASS_EXPORT_IMPLEMENT: the library creates
// a class's pointer serializers only for the archive types declared before that point, and
// the framework's archives are these two interfaces.
//
// Put the registration into a file whose other code the program uses anyway (the class's own
// source file): a file of a static library that nothing refers to is not linked, and its key
// would then be unknown to readers.
#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

#include <boost/serialization/export.hpp>
