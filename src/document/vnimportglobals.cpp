#include "document/vnimportglobals.h"

#include "core/riffreader.h"
#include "document/documentfile.h"

#include <string>

namespace VNImportGlobals {

DocumentReadResult testBankFile(const std::filesystem::path& file, std::string_view form)
{
    if (file.empty())
        return DocumentReadResult::failure(DocumentReadStatus::CannotOpen, "No file was given.");
    std::string header;
    DocumentReadResult result = readDocumentHead(file, 12, header);
    if (!result)
        return result;
    if (header.size() < 12 || !sameFourCC(std::string_view(header).substr(0, 4), "RIFF") ||
        !sameFourCC(std::string_view(header).substr(8, 4), form))
        return DocumentReadResult::failure(DocumentReadStatus::WrongKind,
                                           "The file is no RIFF file of form \"" + std::string(form) + "\".");
    return result;
}

bool BSFIGValidSoundFont(const std::filesystem::path& file)
{
    return static_cast<bool>(testBankFile(file, "sfbk"));
}

bool BSFIGValidDLS(const std::filesystem::path& file)
{
    return static_cast<bool>(testBankFile(file, "DLS "));
}

}
