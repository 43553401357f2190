#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>

#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"

namespace zeb::serialization {

namespace detail {

// The bytes an input archive may read: a stream buffer whose end is known (found by seeking,
// or by reading the whole stream when it cannot seek), so that every length can be checked
// against what is left before anything is allocated.
class ArchiveByteSource {
public:
    explicit ArchiveByteSource(std::streambuf& buffer);
    std::uint64_t remaining() const { return m_remaining; }
    // Reads exactly `size` bytes or raises the input error.
    void read(void* destination, std::size_t size);

private:
    std::streambuf* m_buffer;
    std::string m_copy; // the stream's bytes when it cannot seek
    std::size_t m_copyPos = 0;
    bool m_useCopy = false;
    std::uint64_t m_remaining = 0;
};

// The library's object machinery over the bytes, reading the system's fixed widths and
// mirroring the class and object numbering so that ids out of sequence are refused before
// the library indexes its tables with them.
class BinaryInputArchiveImpl : public boost::archive::detail::common_iarchive<BinaryInputArchiveImpl> {
    friend class boost::archive::detail::interface_iarchive<BinaryInputArchiveImpl>;
    friend class boost::archive::detail::common_iarchive<BinaryInputArchiveImpl>;
    friend class boost::archive::load_access;

public:
    BinaryInputArchiveImpl(std::streambuf& buffer, unsigned int flags);

    std::uint64_t remaining() const { return m_source.remaining(); }
    void readBytes(void* destination, std::size_t size) { m_source.read(destination, size); }
    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    std::uint64_t readU64();
    // A 32-bit count of items of at least `itemSize` bytes each, checked against the rest.
    std::uint32_t readCount(std::size_t itemSize, const char* what);
    void readString(std::string& value);
    void readWideString(std::wstring& value);

    void load_override(boost::archive::class_id_optional_type&) {}
    void load_override(boost::archive::class_id_type& id);
    void load_override(boost::archive::object_id_type& id);
    void load_override(boost::archive::tracking_type& tracking);
    void load_override(boost::archive::version_type& version);
    void load_override(boost::archive::class_name_type& name);

protected:
    using PointerFinder = IInputArchive::PointerFinder;
    struct PointerFrame {
        const boost::archive::detail::basic_pointer_iserializer* expected;
        PointerFinder finder;
        // False when the pointer names an object read before (owned by an earlier pointer).
        bool created = true;
    };

    void noteClass(const boost::archive::detail::basic_iserializer& serializer);
    int classIndex(const boost::archive::detail::basic_iserializer& serializer) const;
    void introduceClass(const boost::archive::detail::basic_iserializer& serializer);

    std::vector<PointerFrame> m_pointerFrames;
    std::vector<const boost::archive::detail::basic_iserializer*> m_classes;
    std::vector<const boost::archive::detail::basic_iserializer*> m_objects;
    const boost::archive::detail::basic_iserializer* m_pendingClass = nullptr;
    bool m_awaitingClassName = false;

private:
    void readHeader();

    ArchiveByteSource m_source;
};

} // namespace detail

// Reads the system's binary archive format from a stream. Any malformed input raises
// zeb::exception::SerializationException; the archive is not used further after that.
class BinaryInputArchive : public IInputArchive, public detail::BinaryInputArchiveImpl {
public:
    BinaryInputArchive(std::istream& stream, unsigned int flags);
    ~BinaryInputArchive() override;

    using IInputArchive::operator>>;
    using IInputArchive::operator&;
    using IInputArchive::is_loading;
    using IInputArchive::is_saving;
    using IInputArchive::This;

    void load(std::wstring& value) override;
    void load(std::string& value) override;
    void load(double& value) override;
    void load(float& value) override;
    void load(unsigned long long& value) override;
    void load(long long& value) override;
    void load(unsigned long& value) override;
    void load(long& value) override;
    void load(unsigned int& value) override;
    void load(int& value) override;
    void load(unsigned short& value) override;
    void load(short& value) override;
    void load(wchar_t& value) override;
    void load(unsigned char& value) override;
    void load(signed char& value) override;
    void load(char& value) override;
    void load(bool& value) override;
    void load(boost::serialization::collection_size_type& count) override;
    void load(boost::serialization::item_version_type& version) override;
    void load_start(const char*) override {}
    void load_end(const char*) override {}
    void register_basic_serializer(const boost::archive::detail::basic_iserializer& serializer) override;
    void set_library_version(boost::serialization::library_version_type version) override;
    boost::serialization::library_version_type get_library_version() const override;
    unsigned int get_flags() const override;
    void delete_created_pointers() override;
    void reset_object_address(const void* newAddress, const void* oldAddress) override;
    void load_binary(void* destination, std::size_t size) override;
    void load_object(void* object, const boost::archive::detail::basic_iserializer& serializer) override;
    const boost::archive::detail::basic_pointer_iserializer*
    load_pointer(void*& object, const boost::archive::detail::basic_pointer_iserializer* expected,
                 IInputArchive::PointerFinder finder) override;
    boost::archive::detail::helper_collection& get_helper_collection() override;
};

} // namespace zeb::serialization
