// Reading a document as it arrives when one child of the root is deeply nested: 10,000, 40,000
// and 200,000 levels of "<a>" (7 bytes a level), in blocks of 61 bytes (the smallest a caller
// might hand over) and of 1 MiB (a file's). The time must grow with the text, not with its square:
// "per_byte" is the time per byte of the text and should stay flat as the nesting deepens.
#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "engine/document/xmldocumentreader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string nestedDocument(int levels)
{
    std::string text = std::string(DocumentWriter::kDeclaration) + "\n<soundbank>";
    text.reserve(text.size() + size_t(7) * levels + 20);
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text + "</soundbank>\n";
}

void BM_StreamNested(benchmark::State& state)
{
    const std::string text = nestedDocument(static_cast<int>(state.range(0)));
    const size_t block = static_cast<size_t>(state.range(1));
    DocumentHost host;
    for (auto _ : state) {
        size_t at = 0;
        const auto read = XmlDocumentReader::readStream(
            [&](char* into, size_t room, size_t& got) {
                got = std::min({room, block, text.size() - at});
                std::memcpy(into, text.data() + at, got);
                at += got;
                return DocumentReadResult{};
            },
            text.size(), host, "untitled");
        if (!read || !read->document)
            state.SkipWithError("the nested document was not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["per_byte"] = benchmark::Counter(
        static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}

BENCHMARK(BM_StreamNested)
    ->ArgsProduct({{10000, 40000, 200000}, {61, 1 << 20}})
    ->ArgNames({"levels", "block"})
    ->Unit(benchmark::kMillisecond);
