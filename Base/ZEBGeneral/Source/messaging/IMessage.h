#pragma once

#include <boost/serialization/export.hpp>

namespace zeb::messaging {

// The base of the messages that message services carry between contexts. Travels only as
// the base of a concrete message: nothing of its own.
class IMessage {
public:
    // Pure: the class is abstract, its concrete kinds live elsewhere.
    virtual ~IMessage() = 0;
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{3C2F1C54-9FB7-44c6-B70B-2C65209DEDFC}";

protected:
    IMessage() = default;
};

int messageExportAnchor();
inline const int kMessageExportAnchor = messageExportAnchor();

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_KEY2(zeb::messaging::IMessage, "{3C2F1C54-9FB7-44c6-B70B-2C65209DEDFC}")
