#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/detail/common_oarchive.hpp>

#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

namespace zeb::serialization {

namespace detail {

// The library's object machinery (class ids, tracking, object ids) over a stream buffer,
// with every item written in the system's fixed little-endian widths.
class BinaryOutputArchiveImpl : public boost::archive::detail::common_oarchive<BinaryOutputArchiveImpl> {
    friend class boost::archive::detail::interface_oarchive<BinaryOutputArchiveImpl>;
    friend class boost::archive::detail::common_oarchive<BinaryOutputArchiveImpl>;
    friend class boost::archive::save_access;

public:
    BinaryOutputArchiveImpl(std::streambuf& buffer, unsigned int flags);

    void writeBytes(const void* source, std::size_t size);
    void writeU8(std::uint8_t value) { writeBytes(&value, 1); }
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);
    void writeU64(std::uint64_t value);
    void writeString(const std::string& value);
    void writeWideString(const std::wstring& value);
    void writeWideChar(wchar_t value);

    boost::serialization::library_version_type get_library_version() const;

    // Items of the library's own bookkeeping.
    void save_override(const boost::archive::class_id_optional_type&) {}
    void save_override(const boost::archive::class_id_type& id);
    void save_override(const boost::archive::class_id_reference_type& id);
    void save_override(const boost::archive::object_id_type& id);
    void save_override(const boost::archive::object_reference_type& id);
    void save_override(const boost::archive::tracking_type& tracking);
    void save_override(const boost::archive::version_type& version);
    void save_override(const boost::archive::class_name_type& name);

private:
    void writeHeader();

    std::streambuf& m_buffer;
};

} // namespace detail

// Writes the system's binary archive format (no framing, no padding, little-endian, 32-bit
// lengths and counts) to a stream. With flag bit 0 clear a header precedes the items.
class BinaryOutputArchive : public IOutputArchive, public detail::BinaryOutputArchiveImpl {
public:
    BinaryOutputArchive(std::ostream& stream, unsigned int flags);
    ~BinaryOutputArchive() override;

    using IOutputArchive::operator<<;
    using IOutputArchive::operator&;
    using IOutputArchive::is_loading;
    using IOutputArchive::is_saving;
    using IOutputArchive::This;

    void save(const std::wstring& value) override;
    void save(const std::string& value) override;
    void save(double value) override;
    void save(float value) override;
    void save(unsigned long long value) override;
    void save(long long value) override;
    void save(unsigned long value) override;
    void save(long value) override;
    void save(unsigned int value) override;
    void save(int value) override;
    void save(unsigned short value) override;
    void save(short value) override;
    void save(wchar_t value) override;
    void save(unsigned char value) override;
    void save(signed char value) override;
    void save(char value) override;
    void save(bool value) override;
    void save(const boost::serialization::collection_size_type& count) override;
    void save(const boost::serialization::item_version_type& version) override;
    void save_null_pointer() override;
    void save_start(const char*) override {}
    void save_end(const char*) override {}
    void register_basic_serializer(const boost::archive::detail::basic_oserializer& serializer) override;
    void end_preamble() override {}
    unsigned int get_flags() const override;
    boost::serialization::library_version_type get_library_version() const override;
    void save_binary(const void* source, std::size_t size) override;
    void save_object(const void* object,
                     const boost::archive::detail::basic_oserializer& serializer) override;
    void save_pointer(const void* object,
                      const boost::archive::detail::basic_pointer_oserializer* serializer) override;
    boost::archive::detail::helper_collection& get_helper_collection() override;
};

} // namespace zeb::serialization
