#pragma once

#include <typeinfo>

namespace zeb::util {

// A comparable, copyable identity of a run-time type, usable as a key of sorted maps.
class TypeInfo {
public:
    // The identity of void.
    TypeInfo();
    TypeInfo(const std::type_info& ti); // NOLINT: converts implicitly on purpose
    // A null record throws AssertNotNullFailure for "&ti".
    explicit TypeInfo(const std::type_info* ti);
    virtual ~TypeInfo() = default;
    TypeInfo(const TypeInfo&) = default;
    TypeInfo& operator=(const TypeInfo&) = default;

    // Used when an identity is loaded from an archive; null throws as the constructor does.
    virtual void setType(const std::type_info* ti);

    const std::type_info& get() const { return *m_type; }
    // The platform's readable (demangled) name of the type.
    const char* name() const;
    bool before(const TypeInfo& other) const { return m_type->before(*other.m_type) != 0; }

private:
    const std::type_info* m_type;
};

inline bool operator==(const TypeInfo& a, const TypeInfo& b) {
    return a.get() == b.get();
}
inline bool operator!=(const TypeInfo& a, const TypeInfo& b) {
    return !(a == b);
}
inline bool operator<(const TypeInfo& a, const TypeInfo& b) {
    return a.before(b);
}
inline bool operator>(const TypeInfo& a, const TypeInfo& b) {
    return b < a;
}
inline bool operator<=(const TypeInfo& a, const TypeInfo& b) {
    return !(b < a);
}
inline bool operator>=(const TypeInfo& a, const TypeInfo& b) {
    return !(a < b);
}

} // namespace zeb::util
