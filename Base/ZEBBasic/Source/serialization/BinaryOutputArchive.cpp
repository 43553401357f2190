#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"

#include <climits>
#include <cstring>

#include <boost/archive/archive_exception.hpp>

#include "Base/ZEBBasic/Source/ZEBObject.h"
#include "Base/ZEBBasic/Source/serialization/SerializationException.h"

namespace zeb::serialization {

namespace {

// The archive format of the system: the library's binary layout of its version 8.
constexpr unsigned kLibraryVersion = 8;
constexpr const char* kSignature = "serialization::archive";

[[noreturn]] void outputError(const char* file, int line, const std::string& detail) {
    throw zeb::exception::SerializationException(file, line, "output stream error - " + detail);
}

} // namespace

namespace detail {

BinaryOutputArchiveImpl::BinaryOutputArchiveImpl(std::streambuf& buffer, unsigned int flags)
    : boost::archive::detail::common_oarchive<BinaryOutputArchiveImpl>(flags), m_buffer(buffer) {
    if ((flags & boost::archive::no_header) == 0) {
        writeHeader();
    }
}

void BinaryOutputArchiveImpl::writeHeader() {
    writeString(kSignature);
    writeU16(kLibraryVersion);
    writeU8(4);  // int
    writeU8(4);  // long
    writeU8(4);  // float
    writeU8(8);  // double
    writeU32(1); // byte order check
}

void BinaryOutputArchiveImpl::writeBytes(const void* source, std::size_t size) {
    if (size == 0) {
        return;
    }
    const auto written = m_buffer.sputn(static_cast<const char*>(source), static_cast<std::streamsize>(size));
    if (written != static_cast<std::streamsize>(size)) {
        outputError(__FILE__, __LINE__, "the stream took fewer bytes than written");
    }
}

void BinaryOutputArchiveImpl::writeU16(std::uint16_t value) {
    unsigned char bytes[2];
    writeUInt16LE(bytes, value);
    writeBytes(bytes, 2);
}

void BinaryOutputArchiveImpl::writeU32(std::uint32_t value) {
    unsigned char bytes[4];
    writeUInt32LE(bytes, value);
    writeBytes(bytes, 4);
}

void BinaryOutputArchiveImpl::writeU64(std::uint64_t value) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
    writeBytes(bytes, 8);
}

void BinaryOutputArchiveImpl::writeString(const std::string& value) {
    if (value.size() > UINT32_MAX) {
        outputError(__FILE__, __LINE__, "string longer than a 32-bit length");
    }
    writeU32(static_cast<std::uint32_t>(value.size()));
    writeBytes(value.data(), value.size());
}

void BinaryOutputArchiveImpl::writeWideChar(wchar_t value) {
    if (static_cast<std::uint32_t>(value) > 0xFFFF) {
        outputError(__FILE__, __LINE__, "wide character beyond one 16-bit unit");
    }
    writeU16(static_cast<std::uint16_t>(value));
}

// Wide texts travel as UTF-16 code units; characters beyond the basic plane become pairs.
void BinaryOutputArchiveImpl::writeWideString(const std::wstring& value) {
    std::u16string units;
    units.reserve(value.size());
    for (const wchar_t c : value) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            const std::uint32_t v = code - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else if (code > 0x10FFFF) {
            outputError(__FILE__, __LINE__, "wide character outside the Unicode range");
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    if (units.size() > UINT32_MAX) {
        outputError(__FILE__, __LINE__, "wide string longer than a 32-bit length");
    }
    writeU32(static_cast<std::uint32_t>(units.size()));
    for (const char16_t unit : units) {
        writeU16(unit);
    }
}

boost::serialization::library_version_type BinaryOutputArchiveImpl::get_library_version() const {
    return boost::serialization::library_version_type(kLibraryVersion);
}

void BinaryOutputArchiveImpl::save_override(const boost::archive::class_id_type& id) {
    writeU16(static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<int>(id))));
}

void BinaryOutputArchiveImpl::save_override(const boost::archive::class_id_reference_type& id) {
    writeU16(static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<int>(id))));
}

void BinaryOutputArchiveImpl::save_override(const boost::archive::object_id_type& id) {
    writeU32(static_cast<std::uint32_t>(id));
}

void BinaryOutputArchiveImpl::save_override(const boost::archive::object_reference_type& id) {
    writeU32(static_cast<std::uint32_t>(static_cast<const boost::archive::object_id_type&>(id)));
}

void BinaryOutputArchiveImpl::save_override(const boost::archive::tracking_type& tracking) {
    writeU8(static_cast<bool>(tracking) ? 1 : 0);
}

void BinaryOutputArchiveImpl::save_override(const boost::archive::version_type& version) {
    writeU32(static_cast<std::uint32_t>(version));
}

void BinaryOutputArchiveImpl::save_override(const boost::archive::class_name_type& name) {
    const std::string key(static_cast<const char*>(name));
    if (key.size() > BOOST_SERIALIZATION_MAX_KEY_SIZE - 1) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, "class name too long");
    }
    writeString(key);
}

} // namespace detail

BinaryOutputArchive::BinaryOutputArchive(std::ostream& stream, unsigned int flags)
    : detail::BinaryOutputArchiveImpl(*stream.rdbuf(), flags) {}

BinaryOutputArchive::~BinaryOutputArchive() = default;

void BinaryOutputArchive::save(const std::wstring& value) {
    writeWideString(value);
}
void BinaryOutputArchive::save(const std::string& value) {
    writeString(value);
}

void BinaryOutputArchive::save(double value) {
    static_assert(sizeof(double) == 8);
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    writeU64(bits);
}

void BinaryOutputArchive::save(float value) {
    static_assert(sizeof(float) == 4);
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    writeU32(bits);
}

void BinaryOutputArchive::save(unsigned long long value) {
    writeU64(value);
}
void BinaryOutputArchive::save(long long value) {
    writeU64(static_cast<std::uint64_t>(value));
}

// `long` is 32 bits on the wire; a value that does not fit would arrive changed.
void BinaryOutputArchive::save(unsigned long value) {
    if (value > UINT32_MAX) {
        outputError(__FILE__, __LINE__, "unsigned long value beyond 32 bits");
    }
    writeU32(static_cast<std::uint32_t>(value));
}

void BinaryOutputArchive::save(long value) {
    if (value > INT32_MAX || value < INT32_MIN) {
        outputError(__FILE__, __LINE__, "long value beyond 32 bits");
    }
    writeU32(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
}

void BinaryOutputArchive::save(unsigned int value) {
    writeU32(value);
}
void BinaryOutputArchive::save(int value) {
    writeU32(static_cast<std::uint32_t>(value));
}
void BinaryOutputArchive::save(unsigned short value) {
    writeU16(value);
}
void BinaryOutputArchive::save(short value) {
    writeU16(static_cast<std::uint16_t>(value));
}
void BinaryOutputArchive::save(wchar_t value) {
    writeWideChar(value);
}
void BinaryOutputArchive::save(unsigned char value) {
    writeU8(value);
}
void BinaryOutputArchive::save(signed char value) {
    writeU8(static_cast<std::uint8_t>(value));
}
void BinaryOutputArchive::save(char value) {
    writeU8(static_cast<std::uint8_t>(value));
}
void BinaryOutputArchive::save(bool value) {
    writeU8(value ? 1 : 0);
}

void BinaryOutputArchive::save(const boost::serialization::collection_size_type& count) {
    const std::size_t n = count;
    if (n > UINT32_MAX) {
        outputError(__FILE__, __LINE__, "collection larger than a 32-bit count");
    }
    writeU32(static_cast<std::uint32_t>(n));
}

void BinaryOutputArchive::save(const boost::serialization::item_version_type& version) {
    writeU32(static_cast<std::uint32_t>(static_cast<unsigned int>(version)));
}

void BinaryOutputArchive::save_null_pointer() {
    detail::BinaryOutputArchiveImpl::save_null_pointer();
}

void BinaryOutputArchive::register_basic_serializer(
    const boost::archive::detail::basic_oserializer& serializer) {
    detail::BinaryOutputArchiveImpl::register_basic_serializer(serializer);
}

unsigned int BinaryOutputArchive::get_flags() const {
    return detail::BinaryOutputArchiveImpl::get_flags();
}

boost::serialization::library_version_type BinaryOutputArchive::get_library_version() const {
    return detail::BinaryOutputArchiveImpl::get_library_version();
}

void BinaryOutputArchive::save_binary(const void* source, std::size_t size) {
    writeBytes(source, size);
}

// The library reports its own failures (unregistered class, pointer conflict) with its
// exception; callers of the framework see one exception type for every archive failure.
void BinaryOutputArchive::save_object(const void* object,
                                      const boost::archive::detail::basic_oserializer& serializer) {
    try {
        detail::BinaryOutputArchiveImpl::save_object(object, serializer);
    } catch (const boost::archive::archive_exception& e) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, e.what());
    }
}

void BinaryOutputArchive::save_pointer(const void* object,
                                       const boost::archive::detail::basic_pointer_oserializer* serializer) {
    try {
        detail::BinaryOutputArchiveImpl::save_pointer(object, serializer);
    } catch (const boost::archive::archive_exception& e) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, e.what());
    }
}

boost::archive::detail::helper_collection& BinaryOutputArchive::get_helper_collection() {
    return *static_cast<detail::BinaryOutputArchiveImpl*>(this);
}

} // namespace zeb::serialization
