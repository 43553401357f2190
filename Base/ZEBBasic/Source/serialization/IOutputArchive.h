#pragma once

#include <cstddef>
#include <string>

#include <boost/archive/detail/helper_collection.hpp>
#include <boost/archive/detail/interface_oarchive.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationException.h"

namespace boost::archive::detail {
class basic_oserializer;
class basic_pointer_oserializer;
} // namespace boost::archive::detail

namespace zeb::serialization {

// The one output archive type that serialisable classes are compiled for. Every concrete
// archive (only the binary one today) derives from it, so a class's save code exists once
// and any archive can carry it.
//
// Wire widths are fixed whatever the build: `long` and `unsigned long` travel as 32 bits,
// 64-bit values must be `long long` / `unsigned long long` (on this platform std::int64_t
// is `long`, so a std::int64_t member would be cut; the archive refuses such values).
class IOutputArchive : public boost::archive::detail::interface_oarchive<IOutputArchive> {
public:
    virtual ~IOutputArchive() = default;

    virtual void save(const std::wstring& value) = 0;
    virtual void save(const std::string& value) = 0;
    virtual void save(double value) = 0;
    virtual void save(float value) = 0;
    virtual void save(unsigned long long value) = 0;
    virtual void save(long long value) = 0;
    virtual void save(unsigned long value) = 0;
    virtual void save(long value) = 0;
    virtual void save(unsigned int value) = 0;
    virtual void save(int value) = 0;
    virtual void save(unsigned short value) = 0;
    virtual void save(short value) = 0;
    virtual void save(wchar_t value) = 0;
    virtual void save(unsigned char value) = 0;
    virtual void save(signed char value) = 0;
    virtual void save(char value) = 0;
    virtual void save(bool value) = 0;
    // Counts of collections and the per-item version, kept apart from plain integers so that
    // their width is the wire's and not the platform's size_t.
    virtual void save(const boost::serialization::collection_size_type& count) = 0;
    virtual void save(const boost::serialization::item_version_type& version) = 0;
    virtual void save_null_pointer() = 0;
    virtual void save_start(const char* name) = 0;
    virtual void save_end(const char* name) = 0;
    virtual void register_basic_serializer(const boost::archive::detail::basic_oserializer& serializer) = 0;
    virtual void end_preamble() = 0;
    virtual unsigned int get_flags() const = 0;
    virtual boost::serialization::library_version_type get_library_version() const = 0;
    virtual void save_binary(const void* source, std::size_t size) = 0;
    virtual void save_object(const void* object,
                             const boost::archive::detail::basic_oserializer& serializer) = 0;
    virtual void save_pointer(const void* object,
                              const boost::archive::detail::basic_pointer_oserializer* serializer) = 0;
    // The library's per-archive helpers (shared-pointer bookkeeping among them).
    virtual boost::archive::detail::helper_collection& get_helper_collection() = 0;

    // Entry points of the library's templates (operator<< and operator&).
    // The library's own failures (unregistered class, pointer conflict, ...) leave as
    // SerializationException carrying the library's text.
    template <class T> void save_override(T& value) {
        try {
            boost::archive::save(*this->This(), value);
        } catch (const boost::archive::archive_exception& e) {
            throw zeb::exception::SerializationException(__FILE__, __LINE__, e.what());
        }
    }
    template <class T> void save_override(const boost::serialization::nvp<T>& value) {
        save_start(value.name());
        save_override(value.const_value());
        save_end(value.name());
    }
};

} // namespace zeb::serialization

BOOST_SERIALIZATION_REGISTER_ARCHIVE(zeb::serialization::IOutputArchive)
