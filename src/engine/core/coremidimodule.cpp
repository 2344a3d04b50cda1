#include "engine/core/coremidimodule.h"

#include "engine/core/riffreader.h"

namespace CoreMIDIModule {

bool AudioFileIsStereo(const std::filesystem::path& file)
{
    if (file.empty())
        return false;
    RiffReader reader;
    if (!reader.openFile(file))
        return false;
    uint8_t h[12];
    if (!reader.readExact(0, h, sizeof h))
        return false;
    const std::string_view id(reinterpret_cast<const char*>(h), 4);
    const std::string_view form(reinterpret_cast<const char*>(h + 8), 4);

    std::string_view formatId;
    uint64_t channelsAt = 0; // where the channel count stands in the format chunk's data
    RiffReader::ByteOrder order = RiffReader::ByteOrder::Little;
    if (sameFourCC(id, "RIFF") && sameFourCC(form, "WAVE")) {
        formatId = "fmt ";
        channelsAt = 2;
        order = RiffReader::ByteOrder::Little;
    } else if (sameFourCC(id, "FORM") && sameFourCC(form, "AIFF")) {
        formatId = "COMM";
        channelsAt = 0;
        order = RiffReader::ByteOrder::Big;
    } else {
        return false;
    }

    reader.setByteOrder(order);
    // The walk runs to the end of the file, not of the form's declared size, and the last
    // format chunk decides.
    bool stereo = false;
    RiffReader::Walker walk = reader.walk(12, reader.size());
    RiffChunk chunk;
    while (walk.next(chunk)) {
        uint8_t b[2];
        if (chunk.isIgnoringCase(formatId) && reader.readInChunk(chunk, channelsAt, b, 2))
            stereo = reader.u16(b) > 1;
    }
    return stereo;
}

} // namespace CoreMIDIModule
