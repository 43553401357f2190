#pragma once

namespace zeb::util {

// FIFO queue interface; implementations report full and empty through their results.
template <class T> class IQueue {
public:
    virtual ~IQueue() = default;
    virtual void clear() = 0;
    virtual bool put(const T& item) = 0;
    virtual bool get(T& item) = 0;
    virtual bool isEmpty() const = 0;
    virtual int count() const = 0;
    virtual int capacity() const = 0;
    virtual bool isBounded() const = 0;
};

} // namespace zeb::util
