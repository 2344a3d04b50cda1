/*
 * Wraps a std::vector so that positions pass through checkedIndex before they touch an element.
 * The named accessors lead back to operator[], while erase and insert run the check themselves.
 * Iterators and items() give the plain vector's access, without that check.
 */
#pragma once
// A vector whose element access is always checked: operator[], at(), front() and back() throw
// OutOfBoundsException instead of reading outside the elements. Signed indexes are accepted so
// that a -1 from a list selection is caught rather than wrapped around.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/core/checkedaccess.h"

template <class T>
class CheckedVector {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    CheckedVector() = default;
    CheckedVector(std::initializer_list<T> init) : m_items(init) {}
    explicit CheckedVector(std::vector<T> items) : m_items(std::move(items)) {}

    // The index keeps its own type up to the check, so a negative value is still seen as negative
    // there.
    template <class Index>
    T& operator[](Index i)
    {
        return m_items[checkedIndex(i, m_items.size())];
    }
    template <class Index>
    const T& operator[](Index i) const
    {
        return m_items[checkedIndex(i, m_items.size())];
    }
    template <class Index>
    T& at(Index i)
    {
        return (*this)[i];
    }
    template <class Index>
    const T& at(Index i) const
    {
        return (*this)[i];
    }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    // On an empty vector the signed arithmetic gives -1, which is refused and reported as -1
    // rather than as a huge unsigned number.
    T& back() { return (*this)[static_cast<long long>(m_items.size()) - 1]; }
    const T& back() const { return (*this)[static_cast<long long>(m_items.size()) - 1]; }

    template <class Index>
    void erase(Index i)
    {
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(checkedIndex(i, m_items.size())));
    }
    template <class Index>
    void insert(Index i, T value)
    {
        // The bound is size + 1 because inserting at the end is allowed: with 3 elements, 0 to 3
        // are accepted and 3 appends. Erase stops at 2.
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(checkedIndex(i, m_items.size() + 1)),
                       std::move(value));
    }
    void push_back(T value) { m_items.push_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        return m_items.emplace_back(std::forward<Args>(args)...);
    }
    void pop_back()
    {
        // Called only for its check: it throws on an empty vector, where the pop below would be
        // undefined behaviour.
        back();
        m_items.pop_back();
    }
    void clear() { m_items.clear(); }
    void reserve(std::size_t n) { m_items.reserve(n); }
    // Growing adds value-initialized elements; shrinking drops them from the end.
    void resize(std::size_t n) { m_items.resize(n); }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const std::vector<T>& items() const { return m_items; }

    bool operator==(const CheckedVector&) const = default;

private:
    std::vector<T> m_items;
};
