#include "Base/ZEBGeneral/Source/Network/HostNetworkInterfaces.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/stat.h>

namespace zeb::network {
namespace {
std::uint32_t hostOrder(const sockaddr* sa) {
    if (sa == nullptr || sa->sa_family != AF_INET) {
        return 0;
    }
    return ntohl(reinterpret_cast<const sockaddr_in*>(sa)->sin_addr.s_addr);
}

// The default route's gateway of each interface, from the kernel's routing table.
std::uint32_t defaultGateway(const std::string& name) {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface;
        std::string destination;
        std::string gateway;
        if (!(fields >> iface >> destination >> gateway)) {
            continue;
        }
        if (iface == name && destination == "00000000") {
            // The table holds the address in the machine's (little-endian) order.
            const std::uint32_t raw = static_cast<std::uint32_t>(std::stoul(gateway, nullptr, 16));
            return ntohl(raw);
        }
    }
    return 0;
}

bool isWireless(const std::string& name) {
    struct stat st {};
    return ::stat(("/sys/class/net/" + name + "/wireless").c_str(), &st) == 0;
}
} // namespace

std::vector<HostInterface> hostInterfaces() {
    std::vector<HostInterface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return out;
    }
    auto entry = [&](const std::string& name) -> HostInterface& {
        for (HostInterface& h : out) {
            if (h.name == name) {
                return h;
            }
        }
        out.push_back(HostInterface{});
        out.back().name = name;
        return out.back();
    };
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_name == nullptr || a->ifa_addr == nullptr) {
            continue;
        }
        if (a->ifa_addr->sa_family == AF_INET) {
            HostInterface& h = entry(a->ifa_name);
            if (h.address == 0) {
                h.address = hostOrder(a->ifa_addr);
                h.netmask = hostOrder(a->ifa_netmask);
            }
            h.up = (a->ifa_flags & IFF_UP) != 0;
            h.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        }
    }
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_name == nullptr || a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET) {
            continue;
        }
        for (HostInterface& h : out) {
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
            if (h.name == a->ifa_name && ll->sll_halen == 6) {
                h.mac.assign(ll->sll_addr, ll->sll_addr + 6);
            }
        }
    }
    freeifaddrs(list);
    for (HostInterface& h : out) {
        h.gateway = defaultGateway(h.name);
        h.wireless = isWireless(h.name);
    }
    std::sort(out.begin(), out.end(),
              [](const HostInterface& a, const HostInterface& b) { return a.name < b.name; });
    return out;
}

} // namespace zeb::network
