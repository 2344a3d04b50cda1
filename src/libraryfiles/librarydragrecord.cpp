/*
 * Builds the text carried by a drag of library files, one comma-separated record per row, with
 * loop, length and rate taken from each file's metadata.
 */
#include "libraryfiles/librarydragrecord.h"

#include "core/libraryfolder.h"
#include "core/numbertext.h"
#include "libraryfiles/blupmetadata.h"

namespace librarydrag {

std::string record(int row, const std::string& name, const std::filesystem::path& libraryFolder)
{
    std::string loopStart, loopEnd;
    double frames = 0, rate = 0;
    // A file that is missing or has no readable metadata still gets a record, with empty loop
    // fields and zero frames and rate.
    if (const auto file = LibraryFolder(libraryFolder).child(name))
        if (const auto texts = blup::read(*file)) {
            const double start = Val(texts->loopStart), end = Val(texts->loopEnd);
            frames = double(ValInt32(texts->frames));
            rate = texts->rate.empty() ? 44100 : double(ValInt32(texts->rate));
            // Loop points count only when the start lies before the end; otherwise both fields
            // stay empty but keep their commas.
            if (start < end) {
                loopStart = Format(start, "000000000");
                loopEnd = Format(end, "000000000");
            }
        }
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
        // Line ends go between records, so none follows the last.
        if (i > 0)
            out += kLineEnd;
        out += record(rows[i].first, rows[i].second, libraryFolder);
    }
    return out;
}

}
