#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::kvtnet::service {

class IAddressTranslator {
public:
    virtual ~IAddressTranslator() = default;
    // The address mapped to `address`, or `address` itself when it has no entry.
    virtual const AddressPtr& translate(const AddressPtr& address) const = 0;
    // The first key, in key order, whose mapped address equals `address`; `address` itself
    // when there is none.
    virtual const AddressPtr& translateBack(const AddressPtr& address) const = 0;
};

// A map from address to address, ordered and compared by the global address comparator.
class AddressTranslator : public IAddressTranslator {
public:
    const AddressPtr& translate(const AddressPtr& address) const override;
    const AddressPtr& translateBack(const AddressPtr& address) const override;
    // Enters the mapping, or replaces the mapped address of an existing key.
    void addTranslation(const AddressPtr& from, const AddressPtr& to);
    void clear() { m_map.clear(); }
    std::size_t size() const { return m_map.size(); }

private:
    struct Less {
        bool operator()(const AddressPtr& a, const AddressPtr& b) const;
    };
    std::map<AddressPtr, AddressPtr, Less> m_map;
};

// The next byte of an address-translation file (0 to 255), or -1 at its end.
using ByteSource = std::function<int()>;

// Parses an address-translation file into the translator (emptied first): lines of
// "a.b.c.d:port a.b.c.d:port" mappings, blanks (0x20 only) between items, "#" comments,
// LF, CR, CR LF or LF CR line ends. The first syntax error throws FileParseException
// (file name "Unknown", line and column); the translator then holds what came before it.
void parseAddressTranslations(const ByteSource& source, AddressTranslator& target);
void parseAddressTranslations(const std::string& text, AddressTranslator& target);

// Reads the named file of the MAIN disk into a new translator; a file that cannot be
// opened gives an empty one. The file is read byte by byte and closed however parsing
// ends; a syntax error passes on as FileParseException and no translator is made.
std::shared_ptr<AddressTranslator> buildAddressTranslator(const std::string& fileName);

} // namespace zeb::kvtnet::service
