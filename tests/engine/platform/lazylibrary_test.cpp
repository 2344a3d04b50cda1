// The libraries opened on first use: a missing one says so instead of failing inside a call, and
// the FFmpeg version the start-up check needs is found without loading FFmpeg.
#include "engine/platform/ffmpegversion.h"
#include "engine/platform/lazylibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

bool loaded(const std::string& soname)
{
    void* handle = ::dlopen(soname.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

TEST(LazyLibrary, MissingLibraryIsReportedAtItsDoorNotInACall)
{
    platform::LazyLibrary missing("libzl-no-such-library.so.7");
    EXPECT_FALSE(missing.available());
    EXPECT_NE(missing.problem().find("Zelvarachord could not load libzl-no-such-library.so.7: "), std::string::npos)
        << missing.problem();
    EXPECT_EQ(missing.function("anything"), nullptr);
    try {
        platform::requiredFunction(missing, "anything");
        ADD_FAILURE() << "a function of a missing library was handed out";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), missing.problem());
    }
}

TEST(LazyLibrary, PresentLibraryHandsOutItsFunctionsAndNamesAMissingOne)
{
    platform::LazyLibrary& avformat = platform::libavformat();
    ASSERT_TRUE(avformat.available()) << avformat.problem();
    EXPECT_EQ(avformat.problem(), "");
    EXPECT_NE(avformat.function("avformat_version"), nullptr);
    EXPECT_THROW(platform::requiredFunction(avformat, "zl_no_such_function"), std::runtime_error);
    EXPECT_TRUE(platform::ffmpegAvailable()) << platform::ffmpegProblem();
}

TEST(FfmpegVersion, FoundWithoutLoadingTheLibraryAndAsTheLibraryItselfSays)
{
    // In a process of its own, so that nothing before has loaded FFmpeg.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto v = platform::installedFfmpegVersion();
            const bool before = loaded(platform::libavformat().soname());
            std::exit(v && !before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");

    const auto v = platform::installedFfmpegVersion();
    ASSERT_TRUE(v.has_value());
    const unsigned real = avformat_version(); // through the forwarding entry, which loads it
    EXPECT_EQ((*v)[0], AV_VERSION_MAJOR(real));
    EXPECT_EQ((*v)[1], AV_VERSION_MINOR(real));
    EXPECT_EQ((*v)[2], AV_VERSION_MICRO(real));
    EXPECT_TRUE(loaded(platform::libavformat().soname()));
    // Once loaded, the library is asked.
    EXPECT_EQ(platform::installedFfmpegVersion(), v);
}

}
