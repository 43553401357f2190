#pragma once

namespace zeb::events {

// The function a component writes for one event type E.
template <class E> class Handler {
public:
    virtual ~Handler() = default;
    virtual void handle(const E& event) = 0;
};

} // namespace zeb::events
