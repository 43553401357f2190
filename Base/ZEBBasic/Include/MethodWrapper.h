#pragma once

#include "Base/ZEBBasic/Source/AssertHandler.h"

// An action bound to an object: calling the wrapper calls the member function on the
// object. Used as the action of table-driven state machines.
class MethodWrapper {
public:
    virtual ~MethodWrapper() = default;
    virtual void operator()() = 0;
};

template <class T> class MethodWrapperOf : public MethodWrapper {
public:
    using Method = void (T::*)();
    MethodWrapperOf(T* object, Method method) : m_object(object), m_method(method) {}

    void operator()() override {
        if (m_object == nullptr || m_method == nullptr) {
            ZEB_ASSERT_FAILED();
            return;
        }
        (m_object->*m_method)();
    }

private:
    T* m_object;
    Method m_method;
};

template <class T> MethodWrapper* makeMethodWrapper(T* object, void (T::*method)()) {
    return new MethodWrapperOf<T>(object, method);
}
