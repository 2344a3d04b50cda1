/*
 * Turns a popup index into a folder that exists at the moment of the call. Most indexes go through
 * the folder lookups; 8 and 9 build their path here.
 */
#include "engine/core/builddestination.h"

#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/folders.h"
#include "engine/platform/services.h"

namespace fs = std::filesystem;

fs::path BuildDestination::folder(int32_t index)
{
    fs::path path;
    try {
        switch (index) {
        case 0:
        case 4:
        case 6:
            path = fiSoundBankFolder();
            break;
        case 1:
        case 5:
        case 7:
            path = fiSuperSoundBankFolder();
            break;
        case 3:
            path = fiDocumentsFolder();
            break;
        case 8:
            // Without a data folder the path stays empty, which the final check also turns into an
            // empty result.
            if (auto data = platform::specialFolders()->applicationData())
                path = *data / "Logic" / "Sampler Instruments";
            break;
        case 9:
            path = fs::path("/usr/share") / "Logic" / "Sampler Instruments";
            break;
        default:
            path = fiDesktopFolder();
            break;
        }
    } catch (const NilObjectException&) {
        return {};
    }
    std::error_code ec;
    // The error_code form makes a failed query count as "not a directory" instead of throwing.
    return fs::is_directory(path, ec) ? path : fs::path();
}
