#include "Base/ZEBGeneral/Source/util/SerializableTypeInfo.h"

#include <boost/serialization/extended_type_info_typeid.hpp>
#include <string>

#include "Base/ZEBBasic/Source/serialization/SerializationException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"

namespace zeb::util {

namespace {
const std::type_info* typeOfRecord(const boost::serialization::extended_type_info* record) {
    const auto* typed =
        dynamic_cast<const boost::serialization::typeid_system::extended_type_info_typeid_0*>(record);
    return typed != nullptr ? &typed->get_typeid() : nullptr;
}
} // namespace

SerializableTypeInfo::SerializableTypeInfo(const boost::serialization::extended_type_info& record)
    : m_record(&record) {
    const std::type_info* type = typeOfRecord(&record);
    if (type != nullptr) {
        setType(type);
    }
}

void SerializableTypeInfo::save(zeb::serialization::IOutputArchive& archive, unsigned int /*version*/) const {
    const char* key = m_record != nullptr ? m_record->get_key() : nullptr;
    if (key == nullptr) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, name());
    }
    for (const char* c = key; *c != '\0'; ++c) {
        archive << *c;
    }
    const char end = '\0';
    archive << end;
}

void SerializableTypeInfo::load(zeb::serialization::IInputArchive& archive, unsigned int /*version*/) {
    m_record = nullptr;
    char key[kKeyBufferSize];
    int count = 0;
    bool terminated = false;
    while (count < kKeyBufferSize) {
        char c = '\0';
        archive >> c;
        key[count++] = c;
        if (c == '\0') {
            terminated = true;
            break;
        }
    }
    if (!terminated) {
        key[kKeyBufferSize - 1] = '\0';
        throw zeb::exception::SerializationException(__FILE__, __LINE__, key);
    }
    const boost::serialization::extended_type_info* record =
        boost::serialization::extended_type_info::find(key);
    const std::type_info* type = typeOfRecord(record);
    if (type == nullptr) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, key);
    }
    setType(type);
    m_record = record;
}

int serializableTypeInfoExportAnchor() {
    return 0;
}

} // namespace zeb::util

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::util::SerializableTypeInfo)
