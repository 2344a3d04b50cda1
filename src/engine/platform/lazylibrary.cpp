/*
 * Loads shared libraries with dlopen on first need and finds their functions with dlsym.
 * Availability, problem text and function lookups go through open(), whose once flag makes the
 * first outcome final for that object. Each accessor holds a function-local static, so a library
 * object is built when first asked for.
 */
#include "engine/platform/lazylibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>

namespace platform {

LazyLibrary::LazyLibrary(std::string soname) : m_soname(std::move(soname)) {}

void LazyLibrary::open()
{
    std::call_once(m_once, [this] {
        // Never closed: the forwarded functions stay valid for the life of the process.
        m_handle = ::dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            return;
        // dlerror() may return null, which can't be joined to a string, hence the fallback text.
        const char* why = ::dlerror();
        m_problem = "Zelvarachord could not load " + m_soname + ": " + (why ? why : "not found");
        std::fprintf(stderr, "%s\n", m_problem.c_str());
    });
}

bool LazyLibrary::available()
{
    open();
    return m_handle != nullptr;
}

const std::string& LazyLibrary::problem()
{
    open();
    return m_problem;
}

void* LazyLibrary::function(const char* name)
{
    open();
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

LazyLibrary& libavformat()
{
    static LazyLibrary library(ZL_SONAME_AVFORMAT);
    return library;
}

LazyLibrary& libavcodec()
{
    static LazyLibrary library(ZL_SONAME_AVCODEC);
    return library;
}

LazyLibrary& libavutil()
{
    static LazyLibrary library(ZL_SONAME_AVUTIL);
    return library;
}

LazyLibrary& libswresample()
{
    static LazyLibrary library(ZL_SONAME_SWRESAMPLE);
    return library;
}

LazyLibrary& libfluidsynth()
{
    static LazyLibrary library(ZL_SONAME_FLUIDSYNTH);
    return library;
}

bool ffmpegAvailable()
{
    return ffmpegProblem().empty();
}

std::string ffmpegProblem()
{
    // Stops at the first library that fails, so an empty result means all four opened.
    for (LazyLibrary* library : {&libavutil(), &libavcodec(), &libavformat(), &libswresample()})
        if (!library->available())
            return library->problem();
    return {};
}

void* requiredFunction(LazyLibrary& library, const char* name)
{
    if (void* f = library.function(name))
        return f;
    // Tells the two causes apart: the library did not load, or it loaded without that symbol.
    if (!library.available())
        throw std::runtime_error(library.problem());
    throw std::runtime_error(library.soname() + " has no function " + name);
}

}
