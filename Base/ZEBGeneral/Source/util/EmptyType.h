#pragma once

#include <boost/serialization/export.hpp>

namespace zeb::util {

// A serialisable value without data, for places that need one when nothing is carried.
class EmptyType {
public:
    virtual ~EmptyType() = default;
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{ea698080-d138-49ab-80d9-18589dcc1c4a}";
};

int emptyTypeExportAnchor();
inline const int kEmptyTypeExportAnchor = emptyTypeExportAnchor();

} // namespace zeb::util

BOOST_CLASS_EXPORT_KEY2(zeb::util::EmptyType, "{ea698080-d138-49ab-80d9-18589dcc1c4a}")
