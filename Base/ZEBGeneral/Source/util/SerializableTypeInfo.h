#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/split_member.hpp>

#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::util {

// A type identity that travels between nodes: on the wire the class is named by its export
// key, never by a platform type name. Compares and orders like a TypeInfo.
class SerializableTypeInfo : public TypeInfo {
public:
    // An empty identity without record; loading starts from it.
    SerializableTypeInfo() = default;
    // The class of a registration record (registered by type id).
    explicit SerializableTypeInfo(const boost::serialization::extended_type_info& record);
    // The identity of class T as registered with the serialization library.
    template <class T> static SerializableTypeInfo of();

    const boost::serialization::extended_type_info* record() const { return m_record; }

    // The export key's characters, one char each, then a 0. A class without key cannot be
    // written (SerializationException naming the type).
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    // Reads at most 256 chars up to a 0 and looks the key up among the registered classes.
    // An unterminated or unknown key throws SerializationException and leaves no record.
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{11ccbb69-2f44-4b8b-a6a0-2c8721aee14f}";
    static constexpr int kKeyBufferSize = 256;

private:
    const boost::serialization::extended_type_info* m_record = nullptr;
};

int serializableTypeInfoExportAnchor();
inline const int kSerializableTypeInfoExportAnchor = serializableTypeInfoExportAnchor();

} // namespace zeb::util

#include <boost/serialization/singleton.hpp>
#include <boost/serialization/type_info_implementation.hpp>

template <class T> zeb::util::SerializableTypeInfo zeb::util::SerializableTypeInfo::of() {
    return SerializableTypeInfo(
        boost::serialization::singleton<
            typename boost::serialization::type_info_implementation<T>::type>::get_const_instance());
}

BOOST_CLASS_EXPORT_KEY2(zeb::util::SerializableTypeInfo, "{11ccbb69-2f44-4b8b-a6a0-2c8721aee14f}")
