#pragma once
// A shared library opened the first time the program needs it. The program links neither FFmpeg
// nor FluidSynth: together they bring well over a hundred further libraries (every codec, every
// audio driver), whose loading would delay the first window several times over. Their functions
// are defined in ffmpegentries.cpp and fluidsynthentries.cpp, each forwarding to the library's
// own, which is looked up once. The users of those functions ask available() first, so that a
// missing library gives its message there instead of failing inside a call.
#include <mutex>
#include <string>

namespace platform {

class LazyLibrary {
public:
    // soname: the name the dynamic loader searches for, e.g. "libavformat.so.59".
    explicit LazyLibrary(std::string soname);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library once, from any thread; false when it can't be opened.
    bool available();
    // Why it can't be opened ("Zelvarachord could not load libfluidsynth.so.3: <loader's text>"),
    // written to standard error once too; empty when it opened.
    const std::string& problem();
    const std::string& soname() const { return m_soname; }
    // The library's function of that name, or null when the library or the name is missing.
    void* function(const char* name);

private:
    void open();

    std::string m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
    std::string m_problem;
};

// The program's lazily opened libraries.
LazyLibrary& libavformat();
LazyLibrary& libavcodec();
LazyLibrary& libavutil();
LazyLibrary& libswresample();
LazyLibrary& libfluidsynth();

// True when every FFmpeg library the program uses opens. ffmpegProblem() says why not.
bool ffmpegAvailable();
std::string ffmpegProblem();

// Where a forwarding entry finds its function; throws std::runtime_error with the library's
// problem when it is missing (only reached by a caller that did not ask available() first).
void* requiredFunction(LazyLibrary& library, const char* name);

}
