/*
 * Checks the instruments of a document against two DLS Level 1 rules: how many samples an
 * instrument may have, and that the key ranges of its samples don't overlap. Each rule has its own
 * pass over the instrument rows and gathers its own text, which is added to the caller's errors
 * under a heading if there is any. Both passes run to the end, so one call reports every breach
 * they find. The document is only read, and the progress bar is optional.
 */
#include "engine/dls/dls1constants.h"

#include "engine/core/numbertext.h"
#include "engine/dls/dls1documentrows.h"
#include "engine/dls/dls1progressbar.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kLineEnd = "\n";

// The fields of a ":"-joined guid list; an empty cell holds no guid at all.
std::vector<std::string> guidFields(const std::string& cell)
{
    // "a:b" gives two fields and "a::b" three, the middle one empty. Without the test for an empty
    // cell, an instrument with no samples would count as having one.
    std::vector<std::string> fields;
    if (cell.empty())
        return fields;
    size_t from = 0;
    for (;;) {
        const size_t colon = cell.find(':', from);
        fields.push_back(cell.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    return fields;
}

// What the overlap pass needs of one sample; `found` is false when the guid has no row, and the
// other fields then mean nothing.
struct SampleRange {
    bool found = false;
    std::string name;
    int32_t low = 0, high = 0;
};

SampleRange sampleRange(const DLS1DocumentRows& window, const std::string& guid)
{
    SampleRange r;
    // A negative index means that no row has this guid.
    const int32_t row = window.GetInstIndex(guid);
    if (row < 0)
        return r;
    r.found = true;
    r.name = window.sampleCell(row, 0);
    r.low = ValInt32(window.sampleCell(row, 1));
    r.high = ValInt32(window.sampleCell(row, 3));
    return r;
}

bool within(int32_t a, int32_t low, int32_t high)
{
    // Both ends belong to the range.
    return low <= a && a <= high;
}

bool isInstrumentRow(const DLS1DocumentRows& window, int32_t row)
{
    // Column 1 tells the kind of row; both passes skip rows marked with anything but "i".
    return window.instrumentCell(row, 1) == "i";
}

}

namespace DLS1Constants {

bool IsValidDLS1Bank(const DLS1DocumentRows& window, std::string& errors, DLS1ProgressBar* bar)
{
    const int32_t rows = window.instrumentRowCount();
    // A document without instruments breaks no rule, and neither the errors nor the bar are
    // touched.
    if (rows <= 0)
        return true;
    bool valid = true;

    // Pass 1: samples per instrument.
    std::string counts;
    if (bar) {
        bar->setMaximum(rows);
        bar->setValue(0);
    }
    // Counts from 1 so that the bar reaches its maximum on the last row; the row index is one
    // less.
    for (int32_t r = 1; r <= rows; ++r) {
        if (bar) {
            bar->setValue(r);
            bar->redraw();
        }
        const int32_t row = r - 1;
        if (!isInstrumentRow(window, row))
            continue;
        // Counts the guids as listed, including repeated ones and those without a sample row.
        const size_t n = guidFields(window.instrumentCell(row, 2)).size();
        const int32_t bank = ValInt32(window.instrumentCell(row, 5));
        // The bank number decides which limit holds: from 128 up the instrument counts as a drum
        // kit, below that as melodic. Bank 127 is still melodic.
        if (bank >= 128 && n > size_t(kMaxDrumSamples)) {
            counts += "The drum instrument named " + window.instrumentCell(row, 0) +
                      " has more than 128 samples, the maximum permtited by DLS Level 1." + kLineEnd + kLineEnd;
            valid = false;
        } else if (bank < 128 && n > size_t(kMaxMelodicSamples)) {
            counts += "The melodic instrument named " + window.instrumentCell(row, 0) +
                      " has more than the 16 samples, the maximum permtited by DLS Level 1." + kLineEnd + kLineEnd;
            valid = false;
        }
    }
    if (bar) {
        bar->setValue(0);
        bar->redraw();
    }
    // Added to what the caller's string already holds, which is not cleared.
    if (!counts.empty())
        errors += std::string("Region Count Error") + kLineEnd + kLineEnd + counts;

    // Pass 2: overlapping key ranges within each instrument.
    std::string ranges;
    for (int32_t row = 0; row < rows; ++row) {
        if (!isInstrumentRow(window, row))
            continue;
        const std::string instrument = window.instrumentCell(row, 0);
        const std::vector<std::string> guids = guidFields(window.instrumentCell(row, 2));
        const int32_t n = int32_t(guids.size());
        if (bar) {
            // The bar starts again for each instrument, with its sample count as the maximum.
            bar->setMaximum(n);
            bar->setValue(0);
        }
        // Each sample row is looked up once per instrument, not once per pair.
        std::vector<SampleRange> samples;
        samples.reserve(guids.size());
        for (const auto& guid : guids)
            samples.push_back(sampleRange(window, guid));
        for (int32_t k = 0; k < n; ++k) {
            if (bar) {
                bar->setValue(k + 1);
                bar->redraw();
            }
            const SampleRange& a = samples[size_t(k)];
            // A guid without a sample row has no range to compare; it is passed over and doesn't
            // make the bank invalid.
            if (!a.found)
                continue;
            // Starting after k takes each pair once and never a sample with itself: three samples
            // give the pairs 0-1, 0-2 and 1-2. A guid listed twice is still compared with its own
            // copy, and so reported.
            for (int32_t l = k + 1; l < n; ++l) {
                const SampleRange& b = samples[size_t(l)];
                if (!b.found)
                    continue;
                // Asks whether an end of one range lies in the other, both ways round, so that a
                // range wholly inside another is found from either side. Ranges 0 to 60 and 60 to
                // 72 overlap because they share key 60; 0 to 59 and 60 to 72 don't.
                const bool overlap = within(b.low, a.low, a.high) || within(b.high, a.low, a.high) ||
                                     within(a.low, b.low, b.high) || within(a.high, b.low, b.high);
                if (!overlap)
                    continue;
                ranges += "Overlapping samples in Instrument : " + instrument + kLineEnd + "    Sample 1: " + a.name +
                          " (" + Str(a.low) + ", " + Str(a.high) + ")" + kLineEnd + "    Sample 2: " + b.name + " (" +
                          Str(b.low) + ", " + Str(b.high) + ")" + kLineEnd + kLineEnd;
                valid = false;
            }
        }
    }
    // Leaves the bar empty for its next use, whatever the result.
    if (bar) {
        bar->setValue(0);
        bar->redraw();
    }
    if (!ranges.empty())
        errors += std::string("Range Error") + kLineEnd + kLineEnd + ranges;
    return valid;
}

}
