#pragma once
// ZL_FORWARD(library, result, name, (parameters), (arguments)) defines the C function `name`,
// declared by the library's own header, as a call of the library's function of that name, which
// is looked up on the first call (lazylibrary.h). `library` names one of the LazyLibrary
// accessors of namespace platform.
#include "engine/platform/lazylibrary.h"

#define ZL_FORWARD(library, result, name, params, args)                                                                \
    result name params                                                                                                 \
    {                                                                                                                  \
        static const auto real =                                                                                       \
            reinterpret_cast<decltype(&name)>(platform::requiredFunction(platform::library(), #name));                 \
        return real args;                                                                                              \
    }
