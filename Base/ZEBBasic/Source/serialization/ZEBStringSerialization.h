#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/tracking.hpp>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

// Archive form of the framework's strings: class information (version 0), tracked; a
// ZEBString is one vector<char> of its characters and a 0 byte, a ZEBStringUC one
// vector<short> of its 16-bit units and a 0 unit. Include this header wherever a string is
// written to or read from an archive.
namespace boost::serialization {

void save(zeb::serialization::IOutputArchive& archive, const ZEBString& text, unsigned int version);
void load(zeb::serialization::IInputArchive& archive, ZEBString& text, unsigned int version);
void save(zeb::serialization::IOutputArchive& archive, const ZEBStringUC& text, unsigned int version);
void load(zeb::serialization::IInputArchive& archive, ZEBStringUC& text, unsigned int version);

template <class Archive> void serialize(Archive& archive, ZEBString& text, unsigned int version) {
    split_free(archive, text, version);
}
template <class Archive> void serialize(Archive& archive, ZEBStringUC& text, unsigned int version) {
    split_free(archive, text, version);
}

} // namespace boost::serialization

BOOST_CLASS_TRACKING(ZEBString, boost::serialization::track_always)
BOOST_CLASS_TRACKING(ZEBStringUC, boost::serialization::track_always)
// The wire key of strings written through pointers. The key is shared with ZEBStringUC on
// other nodes, but one key can name one class only when read, so only ZEBString carries it.
BOOST_CLASS_EXPORT_KEY2(ZEBString, "{05ab8a89-62e8-49a5-b372-78b8f9a41744}")
