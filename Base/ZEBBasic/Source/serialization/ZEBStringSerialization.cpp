#include "Base/ZEBBasic/Source/serialization/ZEBStringSerialization.h"

#include <string>
#include <vector>

#include <boost/serialization/vector.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(ZEBString)

namespace boost::serialization {

void save(zeb::serialization::IOutputArchive& archive, const ZEBString& text, unsigned int) {
    const char* chars = text.text();
    std::vector<char> data(chars, chars + text.length());
    data.push_back('\0');
    archive << data;
}

// Every writer adds the terminating element; a vector without it is a malformed archive.
void load(zeb::serialization::IInputArchive& archive, ZEBString& text, unsigned int) {
    std::vector<char> data;
    archive >> data;
    if (data.empty()) {
        ZEB_THROW(zeb::exception::SerializationException,
                  "malformed archive - string without its terminator");
    }
    text = ZEBString(std::string(data.data(), data.size()).c_str());
}

void save(zeb::serialization::IOutputArchive& archive, const ZEBStringUC& text, unsigned int) {
    const char16_t* units = text.text();
    std::vector<short> data;
    data.reserve(static_cast<std::size_t>(text.length()) + 1);
    for (std::int32_t i = 0; i < text.length(); ++i) {
        data.push_back(static_cast<short>(units[i]));
    }
    data.push_back(0);
    archive << data;
}

void load(zeb::serialization::IInputArchive& archive, ZEBStringUC& text, unsigned int) {
    std::vector<short> data;
    archive >> data;
    if (data.empty()) {
        ZEB_THROW(zeb::exception::SerializationException,
                  "malformed archive - string without its terminator");
    }
    std::u16string units;
    units.reserve(data.size() - 1);
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        units.push_back(static_cast<char16_t>(data[i]));
    }
    text = ZEBStringUC(units.c_str());
}

} // namespace boost::serialization
