#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"

#include <cstring>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/serialization/extended_type_info.hpp>

#include "Base/ZEBBasic/Source/ZEBObject.h"
#include "Base/ZEBBasic/Source/serialization/SerializationException.h"

namespace zeb::serialization {

namespace {

constexpr unsigned kLibraryVersion = 8;
constexpr const char* kSignature = "serialization::archive";

[[noreturn]] void inputError(const char* file, int line, const std::string& detail) {
    throw zeb::exception::SerializationException(file, line, "input stream error - " + detail);
}

[[noreturn]] void malformed(const char* file, int line, const std::string& detail) {
    throw zeb::exception::SerializationException(file, line, "malformed archive - " + detail);
}

bool sameClass(const boost::archive::detail::basic_iserializer* a,
               const boost::archive::detail::basic_iserializer* b) {
    return a != nullptr && b != nullptr && !(*a < *b) && !(*b < *a);
}

} // namespace

namespace detail {

ArchiveByteSource::ArchiveByteSource(std::streambuf& buffer) : m_buffer(&buffer) {
    const auto here = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    const auto end =
        here == std::streampos(-1) ? here : buffer.pubseekoff(0, std::ios_base::end, std::ios_base::in);
    if (here != std::streampos(-1) && end != std::streampos(-1) &&
        buffer.pubseekpos(here, std::ios_base::in) == here) {
        m_remaining = static_cast<std::uint64_t>(end - here);
        return;
    }
    // Not seekable: the archive's bytes are whatever the stream still holds.
    char block[4096];
    std::streamsize got;
    while ((got = buffer.sgetn(block, sizeof block)) > 0) {
        m_copy.append(block, static_cast<std::size_t>(got));
    }
    m_useCopy = true;
    m_remaining = m_copy.size();
}

void ArchiveByteSource::read(void* destination, std::size_t size) {
    if (size > m_remaining) {
        inputError(__FILE__, __LINE__,
                   "item of " + std::to_string(size) + " bytes with " + std::to_string(m_remaining) +
                       " left");
    }
    if (size == 0) {
        return;
    }
    if (m_useCopy) {
        std::memcpy(destination, m_copy.data() + m_copyPos, size);
        m_copyPos += size;
    } else {
        const auto got = m_buffer->sgetn(static_cast<char*>(destination), static_cast<std::streamsize>(size));
        if (got != static_cast<std::streamsize>(size)) {
            m_remaining = 0;
            inputError(__FILE__, __LINE__, "the stream ended early");
        }
    }
    m_remaining -= size;
}

BinaryInputArchiveImpl::BinaryInputArchiveImpl(std::streambuf& buffer, unsigned int flags)
    : boost::archive::detail::common_iarchive<BinaryInputArchiveImpl>(flags), m_source(buffer) {
    common_iarchive::set_library_version(boost::serialization::library_version_type(kLibraryVersion));
    if ((flags & boost::archive::no_header) == 0) {
        readHeader();
    }
}

void BinaryInputArchiveImpl::readHeader() {
    const std::string signature(kSignature);
    const std::uint32_t length = readU32();
    std::string text;
    if (length == signature.size()) {
        text.resize(length);
        readBytes(text.data(), length);
    }
    if (text != signature) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, "invalid signature");
    }
    const std::uint16_t version = readU16();
    if (version > kLibraryVersion) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, "unsupported version");
    }
    static const struct {
        unsigned size;
        const char* name;
    } sizes[] = {{4, "size of int"}, {4, "size of long"}, {4, "size of float"}, {8, "size of double"}};
    for (const auto& s : sizes) {
        if (readU8() != s.size) {
            throw zeb::exception::SerializationException(
                __FILE__, __LINE__, std::string("incompatible native format - ") + s.name);
        }
    }
    if (readU32() != 1) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__,
                                                     "incompatible native format - endian setting");
    }
    common_iarchive::set_library_version(boost::serialization::library_version_type(version));
}

std::uint8_t BinaryInputArchiveImpl::readU8() {
    std::uint8_t value;
    readBytes(&value, 1);
    return value;
}

std::uint16_t BinaryInputArchiveImpl::readU16() {
    unsigned char b[2];
    readBytes(b, 2);
    return readUInt16LE(b);
}

std::uint32_t BinaryInputArchiveImpl::readU32() {
    unsigned char b[4];
    readBytes(b, 4);
    return readUInt32LE(b);
}

std::uint64_t BinaryInputArchiveImpl::readU64() {
    unsigned char b[8];
    readBytes(b, 8);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | b[i];
    }
    return value;
}

std::uint32_t BinaryInputArchiveImpl::readCount(std::size_t itemSize, const char* what) {
    const std::uint32_t count = readU32();
    if (static_cast<std::uint64_t>(count) * itemSize > remaining()) {
        inputError(__FILE__, __LINE__,
                   std::string(what) + " of " + std::to_string(count) + " with " +
                       std::to_string(remaining()) + " bytes left");
    }
    return count;
}

void BinaryInputArchiveImpl::readString(std::string& value) {
    const std::uint32_t length = readCount(1, "string length");
    value.resize(length);
    readBytes(value.data(), length);
}

void BinaryInputArchiveImpl::readWideString(std::wstring& value) {
    const std::uint32_t length = readCount(2, "wide string length");
    std::u16string units(length, u'\0');
    for (auto& unit : units) {
        unit = static_cast<char16_t>(readU16());
    }
    value.clear();
    value.reserve(length);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            value.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else {
            value.push_back(static_cast<wchar_t>(u));
        }
    }
}

int BinaryInputArchiveImpl::classIndex(const boost::archive::detail::basic_iserializer& serializer) const {
    for (std::size_t i = 0; i < m_classes.size(); ++i) {
        if (sameClass(m_classes[i], &serializer)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Classes get their ids in the order the library registers them, which is the writer's order.
void BinaryInputArchiveImpl::noteClass(const boost::archive::detail::basic_iserializer& serializer) {
    if (classIndex(serializer) < 0) {
        m_classes.push_back(&serializer);
    }
}

void BinaryInputArchiveImpl::introduceClass(const boost::archive::detail::basic_iserializer& serializer) {
    // A writer gives a new id only to a class not seen before in the archive.
    if (classIndex(serializer) >= 0) {
        malformed(__FILE__, __LINE__, "new class id for a class already known");
    }
    m_classes.push_back(&serializer);
    m_pendingClass = &serializer;
}

void BinaryInputArchiveImpl::load_override(boost::archive::class_id_type& id) {
    const auto raw = static_cast<std::int16_t>(readU16());
    if (raw == -1) {
        id = boost::archive::class_id_type(-1);
        return;
    }
    if (raw < 0 || m_pointerFrames.empty()) {
        malformed(__FILE__, __LINE__, "class id " + std::to_string(raw));
    }
    const auto known = static_cast<std::int16_t>(m_classes.size());
    if (raw < known) {
        const auto* serializer = m_classes[static_cast<std::size_t>(raw)];
        if (serializer->get_bpis_ptr() == nullptr) {
            malformed(__FILE__, __LINE__, "pointer to a class that is never read through pointers");
        }
        m_pendingClass = serializer;
    } else if (raw == known) {
        const PointerFrame& frame = m_pointerFrames.back();
        if (frame.expected == nullptr || frame.expected->get_basic_serializer().is_polymorphic()) {
            m_awaitingClassName = true; // the class comes with its export key, read next
        } else {
            introduceClass(frame.expected->get_basic_serializer());
        }
    } else {
        malformed(__FILE__, __LINE__, "class id " + std::to_string(raw) + " out of sequence");
    }
    id = boost::archive::class_id_type(raw);
}

void BinaryInputArchiveImpl::load_override(boost::archive::class_name_type& name) {
    const std::uint32_t length = readU32();
    if (length > BOOST_SERIALIZATION_MAX_KEY_SIZE - 1) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, "class name too long");
    }
    std::string key(length, '\0');
    readBytes(key.data(), length);
    if (key.find('\0') != std::string::npos) {
        malformed(__FILE__, __LINE__, "class name with a zero byte");
    }
    std::memcpy(name.t, key.c_str(), length + 1);
    if (!m_awaitingClassName) {
        return;
    }
    m_awaitingClassName = false;
    const boost::serialization::extended_type_info* type =
        key.empty() ? nullptr : boost::serialization::extended_type_info::find(key.c_str());
    const boost::archive::detail::basic_pointer_iserializer* serializer =
        type == nullptr || m_pointerFrames.empty() ? nullptr : m_pointerFrames.back().finder(*type);
    if (serializer == nullptr) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, "unregistered class - " + key);
    }
    introduceClass(serializer->get_basic_serializer());
}

void BinaryInputArchiveImpl::load_override(boost::archive::object_id_type& id) {
    const std::uint32_t raw = readU32();
    bool created = false;
    if (raw < m_objects.size()) {
        // A reference must name an object of the class being read, or the library would
        // hand out an object of one type as another.
        if (!sameClass(m_objects[raw], m_pendingClass)) {
            malformed(__FILE__, __LINE__, "object reference " + std::to_string(raw) + " to another class");
        }
    } else if (raw == m_objects.size() && m_pendingClass != nullptr) {
        m_objects.push_back(m_pendingClass);
        created = true;
    } else {
        malformed(__FILE__, __LINE__, "object id " + std::to_string(raw) + " out of sequence");
    }
    m_pendingClass = nullptr;
    if (!m_pointerFrames.empty()) {
        m_pointerFrames.back().created = created;
    }
    id = boost::archive::object_id_type(raw);
}

void BinaryInputArchiveImpl::load_override(boost::archive::tracking_type& tracking) {
    tracking = boost::archive::tracking_type(readU8() != 0);
}

void BinaryInputArchiveImpl::load_override(boost::archive::version_type& version) {
    version = boost::archive::version_type(readU32());
}

} // namespace detail

BinaryInputArchive::BinaryInputArchive(std::istream& stream, unsigned int flags)
    : detail::BinaryInputArchiveImpl(*stream.rdbuf(), flags) {}

BinaryInputArchive::~BinaryInputArchive() = default;

void BinaryInputArchive::load(std::wstring& value) {
    readWideString(value);
}
void BinaryInputArchive::load(std::string& value) {
    readString(value);
}

void BinaryInputArchive::load(double& value) {
    const std::uint64_t bits = readU64();
    std::memcpy(&value, &bits, 8);
}

void BinaryInputArchive::load(float& value) {
    const std::uint32_t bits = readU32();
    std::memcpy(&value, &bits, 4);
}

void BinaryInputArchive::load(unsigned long long& value) {
    value = readU64();
}
void BinaryInputArchive::load(long long& value) {
    value = static_cast<long long>(readU64());
}
void BinaryInputArchive::load(unsigned long& value) {
    value = readU32();
}
void BinaryInputArchive::load(long& value) {
    value = static_cast<std::int32_t>(readU32());
}
void BinaryInputArchive::load(unsigned int& value) {
    value = readU32();
}
void BinaryInputArchive::load(int& value) {
    value = static_cast<std::int32_t>(readU32());
}
void BinaryInputArchive::load(unsigned short& value) {
    value = readU16();
}
void BinaryInputArchive::load(short& value) {
    value = static_cast<std::int16_t>(readU16());
}
void BinaryInputArchive::load(wchar_t& value) {
    value = static_cast<wchar_t>(readU16());
}
void BinaryInputArchive::load(unsigned char& value) {
    value = readU8();
}
void BinaryInputArchive::load(signed char& value) {
    value = static_cast<signed char>(readU8());
}
void BinaryInputArchive::load(char& value) {
    value = static_cast<char>(readU8());
}
void BinaryInputArchive::load(bool& value) {
    value = readU8() != 0;
}

// Every item of a collection takes at least one byte, so a count beyond the bytes left is a
// lie; refusing it here keeps the library from reserving memory for it.
void BinaryInputArchive::load(boost::serialization::collection_size_type& count) {
    count = boost::serialization::collection_size_type(readCount(1, "collection count"));
}

void BinaryInputArchive::load(boost::serialization::item_version_type& version) {
    version = boost::serialization::item_version_type(readU32());
}

void BinaryInputArchive::register_basic_serializer(
    const boost::archive::detail::basic_iserializer& serializer) {
    noteClass(serializer);
    detail::BinaryInputArchiveImpl::register_basic_serializer(serializer);
}

void BinaryInputArchive::set_library_version(boost::serialization::library_version_type version) {
    detail::BinaryInputArchiveImpl::set_library_version(version);
}

boost::serialization::library_version_type BinaryInputArchive::get_library_version() const {
    return detail::BinaryInputArchiveImpl::get_library_version();
}

unsigned int BinaryInputArchive::get_flags() const {
    return detail::BinaryInputArchiveImpl::get_flags();
}

void BinaryInputArchive::delete_created_pointers() {
    if (m_uncastObjectDiscarded) {
        // One of the listed objects is gone already; the others stay with their pointers.
        return;
    }
    detail::BinaryInputArchiveImpl::delete_created_pointers();
}

void BinaryInputArchive::reset_object_address(const void* newAddress, const void* oldAddress) {
    detail::BinaryInputArchiveImpl::reset_object_address(newAddress, oldAddress);
}

void BinaryInputArchive::load_binary(void* destination, std::size_t size) {
    readBytes(destination, size);
}

void BinaryInputArchive::load_object(void* object,
                                     const boost::archive::detail::basic_iserializer& serializer) {
    noteClass(serializer);
    m_pendingClass = &serializer;
    try {
        detail::BinaryInputArchiveImpl::load_object(object, serializer);
    } catch (const boost::archive::archive_exception& e) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, e.what());
    }
}

const boost::archive::detail::basic_pointer_iserializer*
BinaryInputArchive::load_pointer(void*& object,
                                 const boost::archive::detail::basic_pointer_iserializer* expected,
                                 IInputArchive::PointerFinder finder) {
    m_pointerFrames.push_back({expected, finder});
    struct PopFrame {
        std::vector<PointerFrame>& frames;
        ~PopFrame() { frames.pop_back(); }
    } pop{m_pointerFrames};
    try {
        const boost::archive::detail::basic_pointer_iserializer* loaded =
            detail::BinaryInputArchiveImpl::load_pointer(object, expected, finder);
        // Another class than the pointer's: the library casts it after this returns, and a
        // failing cast must be able to delete what was created here.
        const bool uncast = loaded != expected && object != nullptr && m_pointerFrames.back().created;
        m_uncastObject = uncast ? object : nullptr;
        m_uncastSerializer = uncast ? loaded : nullptr;
        return loaded;
    } catch (const boost::archive::archive_exception& e) {
        throw zeb::exception::SerializationException(__FILE__, __LINE__, e.what());
    }
}

boost::archive::detail::helper_collection& BinaryInputArchive::get_helper_collection() {
    return *static_cast<detail::BinaryInputArchiveImpl*>(this);
}

} // namespace zeb::serialization
