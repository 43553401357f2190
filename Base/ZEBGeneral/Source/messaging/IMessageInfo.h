#pragma once

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <cstdint>

namespace zeb::messaging {

// The header of a message: its own id and, for a reply, the id of the message it answers.
class IMessageInfo {
public:
    virtual ~IMessageInfo() = default;
    // True when the reply-to id is not 0.
    virtual bool isReply() const = 0;
    virtual std::uint32_t getMessageId() const = 0;
    // 0 for none.
    virtual std::uint32_t getReplyToId() const = 0;
    // True when the request's message id is this info's reply-to id.
    virtual bool isReplyTo(const IMessageInfo& request) const = 0;

    // Travels only as the base of a concrete info: nothing of its own.
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{A5FFD38E-E865-4005-9492-188372104381}";
};

int messageInfoInterfaceExportAnchor();
inline const int kMessageInfoInterfaceExportAnchor = messageInfoInterfaceExportAnchor();

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_KEY2(zeb::messaging::IMessageInfo, "{A5FFD38E-E865-4005-9492-188372104381}")
