#pragma once

// Acyclic visitors: a visitor implements Visitor<T> for each class it cares about, and a
// visited object offers itself as its own class first and then as each base class in turn.

namespace zeb::behavior {

class IVisitor {
public:
    virtual ~IVisitor() = default;
};

template <class T, class R = void> class Visitor {
public:
    virtual ~Visitor() = default;
    virtual R visit(T& object) = 0;
};

// When no form of the visitor matches, nothing happens.
struct DefaultUnknownPolicy {
    template <class T> static void onUnknown(T&, IVisitor&) {}
};

template <class R = void, class UnknownPolicy = DefaultUnknownPolicy> class Visitable {
public:
    virtual ~Visitable() = default;
    virtual void accept(IVisitor& visitor) const = 0;
    virtual void accept(IVisitor& visitor) = 0;

protected:
    // Calls the visitor when it handles T; true when it did.
    template <class T> static bool tryVisit(T& object, IVisitor& visitor) {
        if (auto* v = dynamic_cast<Visitor<T, R>*>(&visitor)) {
            v->visit(object);
            return true;
        }
        return false;
    }
};

} // namespace zeb::behavior
