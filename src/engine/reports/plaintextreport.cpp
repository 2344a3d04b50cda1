/*
 * Builds the plain-text report by appending to one string, section by section, from the document
 * and the ticked boxes. Most line ends are written before a line, not after it, so an unticked
 * line leaves no gap. The sample lines take their labels, order and values from
 * samplefields::table().
 */
#include "engine/reports/plaintextreport.h"

#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"
#include "engine/reports/samplefields.h"

namespace plaintextreport {

namespace {

constexpr char CR = '\r';
constexpr const char* kStars = "****************************************";

} // namespace

std::string text(const Document& document, const ReportOptions& options)
{
    std::string out;
    if (options.soundbank[ReportOptions::IncludeSoundbank]) {
        const DocBuildSettings& build = document.buildSettings();
        out += "Soundbank: " + build.docBuildFontBankName;
        // The std::string is needed: CR plus a bare literal would be pointer arithmetic, not
        // joined text.
        if (options.soundbank[ReportOptions::Engineer])
            out += CR + std::string("Engineer: ") + build.docBankEngineer;
        if (options.soundbank[ReportOptions::Version])
            out += CR + std::string("Version: 1.6.0.Z");
        if (options.soundbank[ReportOptions::Comments])
            out += CR + std::string("Comments: ") + build.docBuildComments;
    }

    if (options.instrument[ReportOptions::IncludeInstruments] && document.instrumentCount() > 0) {
        const bool bank = options.instrument[ReportOptions::BankNumber];
        const bool preset = options.instrument[ReportOptions::PresetNumber];
        // The braces make a string of two carriage returns; in parentheses the first would be
        // taken as a count.
        out += std::string{CR, CR} + kStars + CR + "Instruments" + CR + kStars;
        for (int i = 0; i < document.instrumentCount(); ++i) {
            const InstrumentRow& row = document.instrument(i);
            if (asciicase::equal(row.cells[InstrumentRow::Kind], "i")) {
                out += CR + std::string("Instrument: ") + row.name() + CR;
                if (bank)
                    out += "Bank: " + row.cells[InstrumentRow::Bank];
                if (preset)
                    out += " Preset: " + row.cells[InstrumentRow::Preset];
                if (bank || preset)
                    out += CR;
                guidlist::Cursor names(row.files());
                while (const auto name = names.next()) {
                    out += *name;
                    out += CR;
                }
            }
            // Runs for each row, so a row whose kind is not "i" still adds one line end.
            out += CR;
        }
    }

    if (options.samples[0] && document.sampleRowCount() > 0) {
        out += CR + std::string(kStars) + CR + "Samples" + CR + kStars;
        for (const SampleSettingsConstPtr& r : document.SamplesSettings()) {
            out += std::string{CR, CR} + "Sample: " + r->sampleName;
            // Option 0 stands in no table entry, since that box switches the whole section.
            for (const SampleField& f : samplefields::table())
                if (options.samples[size_t(f.option)])
                    out += CR + std::string(f.label) + ": " + f.value(*r);
        }
    }

    out += CR;
    out += CR;
    out += kClosingLine;
    return out;
}

}
