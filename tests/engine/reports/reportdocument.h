#pragma once
// Small documents for the report tests: build settings, instruments given cell by cell, and
// sample records that start from a new record's defaults.
#include "engine/document/document.h"

#include <memory>
#include <string>

namespace reporttest {

class ReportDocument {
public:
    ReportDocument& title(const std::string& text)
    {
        doc->setTitle(text);
        return *this;
    }
    ReportDocument& bank(const std::string& name, const std::string& engineer = {}, const std::string& comments = {})
    {
        DocBuildSettings b = doc->buildSettings();
        b.docBuildFontBankName = name;
        b.docBankEngineer = engineer;
        b.docBuildComments = comments;
        doc->setBuildSettings(b);
        return *this;
    }
    ReportDocument& instrument(const std::string& name, int bank, int preset, const std::string& guids,
                               const std::string& names)
    {
        doc->CreateNewPresetFull(name, bank, preset, guids, names);
        return *this;
    }
    // A sample row and a record holding a new record's values but for its guid and name.
    SampleSettings& sample(const std::string& guid, const std::string& name)
    {
        Document::NewSample s;
        s.guid = guid;
        s.sampleName = name;
        SampleSettings& record = doc->AddSampleToDoc(s);
        record = SampleSettings();
        record.guid = guid;
        record.sampleName = name;
        return record;
    }
    const Document& document() const { return *doc; }
    Document& document() { return *doc; }

private:
    std::unique_ptr<Document> doc = std::make_unique<Document>();
};

// The lines joined by carriage returns.
inline std::string lines(std::initializer_list<std::string> parts, bool endWithLineEnd)
{
    std::string out;
    for (const std::string& p : parts)
        out += p + '\r';
    if (!endWithLineEnd && !out.empty())
        out.pop_back();
    return out;
}

}
