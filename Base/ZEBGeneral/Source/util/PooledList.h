#pragma once

#include <list>

#include <boost/pool/pool_alloc.hpp>

namespace zeb::util {

// A doubly linked list whose nodes come from Boost.Pool's singleton node pools (one per
// node size, shared by all lists of that element type and locked by the pool library), so
// that lists which grow and shrink all the time do not go to the general heap.
template <class T> class PooledList {
    using List = std::list<T, boost::fast_pool_allocator<T>>;

public:
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    bool empty() const { return m_list.empty(); }
    std::size_t size() const { return m_list.size(); }
    void push_back(const T& value) { m_list.push_back(value); }
    void push_back(T&& value) { m_list.push_back(std::move(value)); }
    iterator erase(iterator it) { return m_list.erase(it); }
    void clear() { m_list.clear(); }
    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

private:
    List m_list;
};

} // namespace zeb::util
