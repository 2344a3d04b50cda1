#pragma once
// Checked access that throws our own failures (caught by HandlerGuard) instead of running into
// undefined behaviour: a missing object, an index out of range, an object of the wrong kind.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/exceptions.h"

// The object behind `p`; NilObjectException when there is none.
template <class Pointer>
decltype(auto) checkedDeref(const Pointer& p, std::string_view what = "object")
{
    if (!p)
        throw NilObjectException(std::string(what) + " is nil");
    return *p;
}

// `index` itself when it is below `size`; OutOfBoundsException otherwise (negatives included).
template <class Index>
std::size_t checkedIndex(Index index, std::size_t size)
{
    bool negative = false;
    if constexpr (std::is_signed_v<Index>)
        negative = index < 0;
    if (negative || static_cast<std::size_t>(index) >= size)
        throw OutOfBoundsException("index " + std::to_string(index) + " outside 0.." +
                                   std::to_string(size == 0 ? 0 : size - 1) + (size == 0 ? " (empty)" : ""));
    return static_cast<std::size_t>(index);
}

// container[index] with the check above; works for vectors, arrays, strings, deques.
template <class Container, class Index>
decltype(auto) checkedAt(Container& c, Index index)
{
    return c[checkedIndex(index, c.size())];
}

// `p` as a To; NilObjectException when empty, TypeMismatchException when of another kind.
template <class To, class From>
std::shared_ptr<To> checkedCast(const std::shared_ptr<From>& p)
{
    if (!p)
        throw NilObjectException("cast of a nil object");
    auto out = std::dynamic_pointer_cast<To>(p);
    if (!out)
        throw TypeMismatchException("object is not of the expected kind");
    return out;
}

template <class To, class From>
requires std::is_polymorphic_v<From> To& checkedCast(From& object)
{
    auto* out = dynamic_cast<To*>(&object);
    if (!out)
        throw TypeMismatchException("object is not of the expected kind");
    return *out;
}
