#include "bankimport/sf2importwindowlibrary.h"

#include "audioconvert/audiomovie.h"
#include "audioconvert/varnholtaudioconverter.h"
#include "core/importfilenaming.h"
#include "core/libraryfolder.h"
#include "core/numbertext.h"
#include "platform/resourcestore.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWav = ".wav";

bool occupied(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

sf2importlibrary::Conversion failed(std::string problem)
{
    return {sf2importlibrary::Conversion::Kind::Failed, {}, std::move(problem)};
}

}

std::string sf2importlibrary::libraryFileName(std::string_view sampleName, size_t rowNumber)
{
    std::string_view base = sampleName.substr(0, sampleName.find('.'));
    std::string name = base.empty() ? "Sample " + Str(rowNumber) : std::string(base);
    return LibraryFolder::safeFileName(name, LibraryFolder::kMaxNameBytes - kWav.size()) + std::string(kWav);
}

sf2importlibrary::Conversion sf2importlibrary::convertIntoLibrary(const fs::path& temp, const std::string& fileName)
{
    std::error_code ec;
    if (temp.empty() || !fs::is_regular_file(temp, ec))
        return failed("Its temporary audio file is missing.");
    std::unique_ptr<AudioMovie> movie = AudioMovie::open(temp);
    if (!movie)
        return failed("Its temporary audio file could not be read as audio.");
    const std::optional<LibraryFolder> library = LibraryFolder::library();
    if (!library)
        return failed("There is no library folder.");
    std::optional<fs::path> target = library->child(fileName);
    if (!target)
        return failed("Its name can't be used as a library file name.");
    if (occupied(*target) || occupied(platform::ResourceStore::sidecarPath(*target))) {
        const std::string answer = VNGetImportFileName(fileName);
        if (answer.empty())
            return {Conversion::Kind::Skipped, {}, {}};
        target = library->child(answer);
        if (!target)
            return {Conversion::Kind::Skipped, {}, {}};
    }
    VarnholtAudioConverter converter;
    const int32_t status = converter.VNConvertMovieToFileNoProgress(*movie, *target);
    if (status != 0)
        return failed(VarnholtAudioConverter::statusText(status));
    return {Conversion::Kind::Converted, *target, {}};
}

bool sf2importlibrary::markAsLibraryFile(const fs::path& file)
{
    return platform::ResourceStore::update(file, [](platform::ResourceFork& fork) {
        fork.finderType = "WAVE";
        fork.finderCreator = "zLGb";
    });
}
