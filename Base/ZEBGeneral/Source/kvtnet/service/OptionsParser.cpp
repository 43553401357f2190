#include "Base/ZEBGeneral/Source/kvtnet/service/OptionsParser.h"

#include <algorithm>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::kvtnet::service {

const std::string* OptionSet::find(const std::string& name) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    return found != m_entries.end() ? &found->second : nullptr;
}

void OptionSet::add(std::string name, std::string value) {
    if (find(name) == nullptr) {
        m_entries.emplace_back(std::move(name), std::move(value));
    }
}

namespace {
bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

OptionSet OptionsParser::parse(const std::string& text) {
    OptionSet options;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isSeparator(text[at])) {
            ++at;
        }
        const std::size_t begin = at;
        while (at < text.size() && !isSeparator(text[at])) {
            ++at;
        }
        const std::string word = text.substr(begin, at - begin);
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos && equals > 0) {
            options.add(word.substr(0, equals), word.substr(equals + 1));
        }
    }
    return options;
}

std::uint16_t readPortBase(const OptionSet& options) {
    static const std::string kOption = "-port";
    const std::string* value = options.find(kOption);
    if (value == nullptr) {
        return kDefaultPortBase;
    }
    std::uint32_t port = 0;
    std::size_t digits = 0;
    while (digits < value->size() && (*value)[digits] >= '0' && (*value)[digits] <= '9' && port <= 65535) {
        port = port * 10 + static_cast<std::uint32_t>((*value)[digits] - '0');
        ++digits;
    }
    if (digits == 0 || port > 65535) {
        // The value is outside input: name it in full only when it is short.
        const std::string shown = value->size() <= 32 ? *value : value->substr(0, 32) + "...";
        ZEB_THROW(zeb::exception::NoSuchArgumentException, kOption + "=" + shown);
    }
    return static_cast<std::uint16_t>(port);
}

} // namespace zeb::kvtnet::service
