#pragma once

#include <map>
#include <memory>

#include "Base/ZEBGeneral/Source/kvtnet/service/AddressTranslator.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/IAddressResolver.h"

namespace zeb::kvtnet::service::detail {

// The fixed module table of the rig network: modules 0..4, 7 and 10..13 at
// 192.168.100.<octet>:19000.
class AddressResolverBase : public IAddressResolver {
public:
    AddressResolverBase();
    std::int32_t pairId(std::int32_t a, std::int32_t b) const override;

protected:
    struct Entry {
        std::int32_t octet;
        AddressPtr endPoint;
    };
    // NoSuchElementException for an unknown module.
    const Entry& entry(std::int32_t module) const;
    // The first module, ascending, whose table end point equals the address; -1.
    std::int32_t searchTable(const AddressPtr& address) const;

    std::map<std::int32_t, Entry> m_table;
};

// On a rig module: the own module is reached at 127.0.0.1:19000, the others at their table
// end points.
class AddressResolverTgt : public AddressResolverBase {
public:
    explicit AddressResolverTgt(std::int32_t ownModule);
    const AddressPtr& endPointOf(std::int32_t module) const override;
    std::int32_t moduleOf(const AddressPtr& address) const override;

private:
    std::int32_t m_ownModule;
    AddressPtr m_ownEndPoint;
};

// Nodes side by side on one PC: module m is reached at 127.0.0.1:(portBase + m), unless the
// address file maps its table end point elsewhere.
class AddressResolverSim : public AddressResolverBase {
public:
    AddressResolverSim(std::uint16_t portBase, std::shared_ptr<IAddressTranslator> fileTranslator);
    const AddressPtr& endPointOf(std::int32_t module) const override;
    std::int32_t moduleOf(const AddressPtr& address) const override;

private:
    AddressTranslator m_builtIn;
    std::shared_ptr<IAddressTranslator> m_file;
};

} // namespace zeb::kvtnet::service::detail
