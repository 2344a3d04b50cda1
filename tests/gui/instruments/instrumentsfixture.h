/*
 * Fills a Document for the instrument tests. The sample helper derives each sample's texts from
 * its row number, the instrument helper joins the guids and names of chosen sample rows into two
 * parallel lists separated by colons, and a reader returns the instrument names in row order.
 * Samples have to be added before the instruments that hold them, because their rows are looked up
 * while the lists are built.
 */
#pragma once
// Documents for the instrument tests: numbered samples ("Sample <n>.wav", guid "g<n>") and
// instruments made from a short description.
#include "engine/document/document.h"

#include <memory>
#include <string>
#include <vector>

namespace instrumentstest {

inline void addSamples(Document& doc, int count)
{
    // Numbering goes on from the rows already there, so a second call makes new guids; the end is
    // fixed first because every add raises the row count.
    for (int i = doc.sampleRowCount(), end = doc.sampleRowCount() + count; i < end; ++i) {
        Document::NewSample s;
        s.guid = "g" + std::to_string(i);
        s.sampleName = "Sample " + std::to_string(i) + ".wav";
        s.lowKey = std::to_string(36 + i);
        s.baseKey = std::to_string(48 + i);
        s.highKey = std::to_string(72 + i);
        doc.AddSampleToDoc(s);
    }
}

struct Inst {
    Inst(const char* n, int b = 0, int p = 0, std::vector<int> s = {})
        : name(n), bank(b), preset(p), samples(std::move(s))
    {
    }
    std::string name;
    int bank = 0, preset = 0;
    std::vector<int> samples; // sample rows it holds, in this order
};

inline void addInstruments(Document& doc, const std::vector<Inst>& instruments)
{
    for (const Inst& inst : instruments) {
        std::string guids, names;
        for (int r : inst.samples) {
            // Rows {0, 2} give "g0:g2" here and "Sample 0.wav:Sample 2.wav" below, field for
            // field.
            guids += (guids.empty() ? "" : ":") + std::string(doc.sampleRow(r).guid());
            names += (names.empty() ? "" : ":") + std::string(doc.sampleRow(r).name());
        }
        doc.CreateNewPresetFull(inst.name, inst.bank, inst.preset, guids, names);
    }
}

inline std::vector<std::string> names(const Document& doc)
{
    std::vector<std::string> out;
    for (int i = 0; i < doc.instrumentCount(); ++i)
        out.push_back(doc.instrument(i).name());
    return out;
}

}
