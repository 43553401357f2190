#include "Base/ZEBGeneral/Source/kvtnet/service/detail/AddressResolver.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/EndPointIp4.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"

namespace zeb::kvtnet::service::detail {

namespace {
// Module number and last octet, in table order.
constexpr std::int32_t kTable[][2] = {{7, 10}, {10, 20}, {11, 21}, {12, 22}, {13, 23},
                                      {0, 30}, {1, 31},  {2, 32},  {3, 33},  {4, 34}};
} // namespace

AddressResolverBase::AddressResolverBase() {
    for (const auto& row : kTable) {
        m_table.emplace(
            row[0], Entry{row[1], AddressPtr(new EndPointIp4(192, 168, 100,
                                                             static_cast<std::uint32_t>(row[1]), 19000))});
    }
}

const AddressResolverBase::Entry& AddressResolverBase::entry(std::int32_t module) const {
    const auto found = m_table.find(module);
    if (found == m_table.end()) {
        ZEB_THROW(zeb::exception::NoSuchElementException, "");
    }
    return found->second;
}

std::int32_t AddressResolverBase::pairId(std::int32_t a, std::int32_t b) const {
    const std::int32_t octetA = entry(a).octet & 0xFF;
    const std::int32_t octetB = entry(b).octet & 0xFF;
    return ((octetB | 0x80) << 7) | (octetA & 0x7F);
}

std::int32_t AddressResolverBase::searchTable(const AddressPtr& address) const {
    for (const auto& [module, row] : m_table) {
        if (GlobalAddressComparator::instance().compare(*row.endPoint, *address) == 0) {
            return module;
        }
    }
    return -1;
}

AddressResolverTgt::AddressResolverTgt(std::int32_t ownModule)
    : m_ownModule(ownModule), m_ownEndPoint(new EndPointIp4(127, 0, 0, 1, 19000)) {}

const AddressPtr& AddressResolverTgt::endPointOf(std::int32_t module) const {
    if (module == m_ownModule) {
        return m_ownEndPoint;
    }
    return entry(module).endPoint;
}

std::int32_t AddressResolverTgt::moduleOf(const AddressPtr& address) const {
    return searchTable(address);
}

AddressResolverSim::AddressResolverSim(std::uint16_t portBase,
                                       std::shared_ptr<IAddressTranslator> fileTranslator)
    : m_file(fileTranslator ? std::move(fileTranslator) : std::make_shared<AddressTranslator>()) {
    for (const auto& row : kTable) {
        const auto port = static_cast<std::uint16_t>((portBase + row[0]) % 65536);
        m_builtIn.addTranslation(entry(row[0]).endPoint, AddressPtr(new EndPointIp4(127, 0, 0, 1, port)));
    }
}

const AddressPtr& AddressResolverSim::endPointOf(std::int32_t module) const {
    const AddressPtr& table = entry(module).endPoint;
    const AddressPtr& fromFile = m_file->translate(table);
    if (fromFile.get() == table.get()) {
        return m_builtIn.translate(table);
    }
    return fromFile;
}

std::int32_t AddressResolverSim::moduleOf(const AddressPtr& address) const {
    const AddressPtr& fromFile = m_file->translateBack(address);
    if (fromFile.get() == address.get()) {
        return searchTable(m_builtIn.translateBack(address));
    }
    return searchTable(fromFile);
}

} // namespace zeb::kvtnet::service::detail
