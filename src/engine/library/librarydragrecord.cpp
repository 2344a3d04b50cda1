/*
 * Builds the text that stands for dragged library files, one comma-separated record per row. Field
 * positions are fixed, so a file without usable metadata still yields the full number of fields,
 * with empty loop points and zero frames and rate.
 */
#include "engine/library/librarydragrecord.h"

#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/library/librarysample.h"

namespace librarydrag {

std::string record(int row, const std::string& name, const std::filesystem::path& libraryFolder)
{
    std::string loopStart, loopEnd;
    double frames = 0, rate = 0;
    // The values the add takes from the file's metadata, brought into range the same way.
    if (const auto file = LibraryFolder(libraryFolder).child(name))
        if (const librarysample::FileFacts facts = librarysample::readFileFacts(*file); facts.hasMetadata) {
            frames = double(facts.frames);
            rate = double(facts.rate);
            // Without a valid loop both texts stay empty, which keeps "no loop" apart from a loop
            // that starts at frame 0.
            if (facts.loopValid) {
                loopStart = Format(double(facts.loopStart), "000000000");
                loopEnd = Format(double(facts.loopEnd), "000000000");
            }
        }
    // The marker brings its own comma, so row 3 with a.wav begins "3****VNSample,a.wav,60,72,".
    std::string r = Str(row) + kMarker + name + ",";
    for (const char* field :
         {"60", "72", "60", "0", "0", "0", "-12000", "0", "-12000", "0", "-12000", "-12000", "0", "0"})
        r += std::string(field) + ",";
    r += loopStart + "," + loopEnd + "," + Format(frames, "000000000") + "," + Format(rate, "#######", ZeroText::Digit);
    return r;
}

std::string text(const std::vector<std::pair<int, std::string>>& rows, const std::filesystem::path& libraryFolder)
{
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The line end goes between records only; an empty selection gives an empty text.
        if (i > 0)
            out += kLineEnd;
        out += record(rows[i].first, rows[i].second, libraryFolder);
    }
    return out;
}

}
