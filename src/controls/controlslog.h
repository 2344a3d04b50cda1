#pragma once
// Action lines of the editing controls go to the application's action log.
#include <string>

#if __has_include("core/vnglobals.h")
#include "core/vnglobals.h"
#define ZL_CONTROLS_HAVE_ACTION_LOG 1
#endif

namespace controlslog {

inline void action(const char* text)
{
#ifdef ZL_CONTROLS_HAVE_ACTION_LOG
    VNLogAction(std::string(text));
#else
    (void)text;
#endif
}

}
