#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include <boost/archive/detail/helper_collection.hpp>
#include <boost/archive/detail/interface_iarchive.hpp>
#include <boost/archive/detail/iserializer.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>

#include "Base/ZEBBasic/Source/serialization/SerializationException.h"

namespace boost::serialization {
class extended_type_info;
}
namespace boost::archive::detail {
class basic_iserializer;
class basic_pointer_iserializer;
} // namespace boost::archive::detail

namespace zeb::serialization {

// The one input archive type that serialisable classes are compiled for (see
// IOutputArchive). Input comes from other processes and nodes: concrete archives check
// every length, count and id against what was read so far and the bytes left, and raise
// SerializationException instead of reading past the end or allocating on a lie.
class IInputArchive : public boost::archive::detail::interface_iarchive<IInputArchive> {
public:
    using PointerFinder = const boost::archive::detail::
        basic_pointer_iserializer* (*)(const boost::serialization::extended_type_info&);

    virtual ~IInputArchive() = default;

    virtual void load(std::wstring& value) = 0;
    virtual void load(std::string& value) = 0;
    virtual void load(double& value) = 0;
    virtual void load(float& value) = 0;
    virtual void load(unsigned long long& value) = 0;
    virtual void load(long long& value) = 0;
    virtual void load(unsigned long& value) = 0;
    virtual void load(long& value) = 0;
    virtual void load(unsigned int& value) = 0;
    virtual void load(int& value) = 0;
    virtual void load(unsigned short& value) = 0;
    virtual void load(short& value) = 0;
    virtual void load(wchar_t& value) = 0;
    virtual void load(unsigned char& value) = 0;
    virtual void load(signed char& value) = 0;
    virtual void load(char& value) = 0;
    virtual void load(bool& value) = 0;
    virtual void load(boost::serialization::collection_size_type& count) = 0;
    virtual void load(boost::serialization::item_version_type& version) = 0;
    virtual void load_start(const char* name) = 0;
    virtual void load_end(const char* name) = 0;
    virtual void register_basic_serializer(const boost::archive::detail::basic_iserializer& serializer) = 0;
    virtual void set_library_version(boost::serialization::library_version_type version) = 0;
    virtual boost::serialization::library_version_type get_library_version() const = 0;
    virtual unsigned int get_flags() const = 0;
    virtual void delete_created_pointers() = 0;
    virtual void reset_object_address(const void* newAddress, const void* oldAddress) = 0;
    virtual void load_binary(void* destination, std::size_t size) = 0;
    virtual void load_object(void* object, const boost::archive::detail::basic_iserializer& serializer) = 0;
    virtual const boost::archive::detail::basic_pointer_iserializer*
    load_pointer(void*& object, const boost::archive::detail::basic_pointer_iserializer* expected,
                 PointerFinder finder) = 0;
    // The library's per-archive helpers: loaded shared pointers are kept here until the
    // archive ends, so that a second load of one object shares the first one's count.
    virtual boost::archive::detail::helper_collection& get_helper_collection() = 0;

    // The library's own failures (unregistered class, bad cast, ...) leave as
    // SerializationException carrying the library's text.
    //
    // A pointer whose load failed is cleared: the library may already have stored an object
    // of another class in it before finding that the classes do not match.
    //
    // When the object was created but cannot be handed out as the pointer's class (its key
    // names a registered class of another kind), it is deleted here: nobody else holds it.
    template <class T> void load_override(T& value) {
        if constexpr (std::is_pointer_v<T>) {
            m_uncastObject = nullptr;
        }
        try {
            boost::archive::load(*this->This(), value);
        } catch (const boost::archive::archive_exception& e) {
            clearFailedPointer(value);
            throw zeb::exception::SerializationException(__FILE__, __LINE__, e.what());
        } catch (...) {
            clearFailedPointer(value);
            throw;
        }
    }
    template <class T> void clearFailedPointer(T& value) {
        if constexpr (std::is_pointer_v<T>) {
            if (value != nullptr && static_cast<const void*>(value) == m_uncastObject) {
                discardUncastObject();
            }
            value = nullptr;
        }
    }
    template <class T> void load_override(const boost::serialization::nvp<T>& value) {
        load_start(value.name());
        load_override(value.value());
        load_end(value.name());
    }

protected:
    // The object of the last pointer load whose class differs from the pointer's: the
    // library casts it to the pointer's class only after the load has returned.
    const void* m_uncastObject = nullptr;
    const boost::archive::detail::basic_pointer_iserializer* m_uncastSerializer = nullptr;
    // Set once such an object was deleted: the library still lists it among the objects it
    // created, so its own clean-up must not run after that.
    bool m_uncastObjectDiscarded = false;
    // Deletes that object as its own class and forgets it.
    void discardUncastObject();
};

} // namespace zeb::serialization

BOOST_SERIALIZATION_REGISTER_ARCHIVE(zeb::serialization::IInputArchive)
