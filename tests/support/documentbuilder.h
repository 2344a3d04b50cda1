#pragma once
// Documents for tests, built row by row through the model's own adds: samples in order, then
// instruments over their guids.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/document/document.h"

namespace testsupport {

struct SampleKeys {
    int low = 0, base = 60, high = 127;
};

// A sample as the library add hands it to a document: guid, file name, key range and length;
// every other field at the add's default.
inline Document::NewSample newSample(const std::string& guid, const std::string& name, SampleKeys keys = {},
                                     int32_t frames = 0)
{
    Document::NewSample s;
    s.guid = guid;
    s.sampleName = name;
    s.lowKey = std::to_string(keys.low);
    s.baseKey = std::to_string(keys.base);
    s.highKey = std::to_string(keys.high);
    s.numSampleFrames = frames;
    return s;
}

class DocumentBuilder {
public:
    explicit DocumentBuilder(std::string title = {}) : m_title(std::move(title)) {}

    DocumentBuilder& sample(Document::NewSample s)
    {
        m_samples.push_back(std::move(s));
        return *this;
    }
    DocumentBuilder& sample(const std::string& guid, const std::string& name, SampleKeys keys = {}, int32_t frames = 0)
    {
        return sample(newSample(guid, name, keys, frames));
    }
    // `guids` and `names` are the document's ":"-joined lists.
    DocumentBuilder& instrument(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                                const std::string& names = {})
    {
        m_instruments.push_back({name, bank, preset, guids, names});
        return *this;
    }

    // Adds the rows to `doc`, leaving its saved state as the adds leave it.
    void fill(Document& doc) const
    {
        if (!m_title.empty())
            doc.setTitle(m_title);
        for (const auto& s : m_samples)
            doc.AddSampleToDoc(s);
        for (const auto& i : m_instruments)
            doc.CreateNewPresetFull(i.name, i.bank, i.preset, i.guids, i.names);
    }
    std::unique_ptr<Document> build() const
    {
        auto doc = std::make_unique<Document>();
        fill(*doc);
        return doc;
    }

private:
    struct Instrument {
        std::string name;
        int32_t bank, preset;
        std::string guids, names;
    };
    std::string m_title;
    std::vector<Document::NewSample> m_samples;
    std::vector<Instrument> m_instruments;
};

}
