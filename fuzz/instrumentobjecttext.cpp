// The reader of dropped instrument-object texts over arbitrary bytes: it must end on every input
// without reading out of bounds; a text it accepts must read into a document without failing, and
// writing that document's instruments back out must give a text it accepts again.
#include "engine/document/instrumentobjecttext.h"
#include "engine/document/document.h"
#include "engine/document/librarymetadatasource.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
struct FakeLibrary : LibraryMetadataSource {
    Info lookup(const std::string& name) override
    {
        Info info;
        info.status = name.size() % 2 ? Status::Found : Status::Missing;
        info.frames = name;
        info.rate = "22050";
        return info;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = instrumentobject::parse(bytes);
    if (!parsed)
        return 0;
    Document doc;
    FakeLibrary library;
    instrumentobject::acceptable(doc, parsed.object);
    const auto counts = instrumentobject::read(doc, parsed.object, library);
    if (counts.instrumentsAdded != static_cast<int>(parsed.object.instruments.size()))
        std::abort();
    std::vector<int> all;
    for (int i = 0; i < doc.instrumentCount(); ++i)
        all.push_back(i);
    const auto again = instrumentobject::parse(instrumentobject::write(doc, all));
    if (!again || again.object.instruments != parsed.object.instruments)
        std::abort();
    return 0;
}
