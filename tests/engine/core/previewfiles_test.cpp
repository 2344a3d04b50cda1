// Which files of the preview folder are this program's own.
#include "engine/core/previewfiles.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(PreviewFiles, WhichNamesAreOurs)
{
    // The accepted stems are digits, with or without an underscore and more digits, before ".sf2";
    // the hidden .rsrc sidecar follows the same rule. Letters, a minus sign or an empty stem make
    // the file someone else's.
    const std::pair<const char*, bool> cases[] = {
        {"1797500703.sf2", true}, {".1797500703.sf2.rsrc", true},
        {"12_3.sf2", true},       {"1797500703.dls", false},
        {"song.sf2", false},      {".sf2", false},
        {"notes.txt", false},     {".song.sf2.rsrc", false},
        {"-1.sf2", false},
    };
    for (const auto& [name, ours] : cases)
        EXPECT_EQ(isOwnPreviewFile(name), ours) << name;
}

}
