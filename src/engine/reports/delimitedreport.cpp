/*
 * Builds the whole report as one string, with each section present only if its option is set.
 * Every record is gathered as a list of string views, which record joins and field quotes or
 * cleans, so the escaping rule lives in one place. The views own nothing: the document and the
 * local strings they point into must stay unchanged until record returns.
 */
#include "engine/reports/delimitedreport.h"

#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/reports/samplefields.h"

#include <string_view>
#include <vector>

namespace delimitedreport {

namespace {

constexpr char CR = '\r';

std::string field(std::string_view value, char separator)
{
    // A value without special characters goes out bare. Otherwise a"b,c becomes "a""b,c", with the
    // inner quote doubled.
    if (separator == ',') {
        if (value.find_first_of(",\"\r\n") == std::string_view::npos)
            return std::string(value);
        std::string quoted = "\"";
        for (char c : value) {
            if (c == '"')
                quoted += '"';
            quoted += c;
        }
        return quoted + '"';
    }
    // Any separator but the comma comes here and is itself blanked inside values. Characters are
    // replaced one for one, so a CR LF pair becomes two blanks.
    std::string kept(value);
    for (char& c : kept)
        if (c == separator || c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return kept;
}

std::string record(const std::vector<std::string_view>& fields, char separator)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += field(fields[i], separator);
    }
    return line;
}

} // namespace

std::string text(const Document& document, const ReportOptions& options, char separator)
{
    std::string out;
    if (options.soundbank[ReportOptions::IncludeSoundbank]) {
        const DocBuildSettings& build = document.buildSettings();
        std::vector<std::string_view> fields{"Soundbank", build.docBuildFontBankName};
        if (options.soundbank[ReportOptions::Engineer])
            fields.push_back(build.docBankEngineer);
        if (options.soundbank[ReportOptions::Version])
            fields.push_back("1.6.0.Z");
        if (options.soundbank[ReportOptions::Comments])
            fields.push_back(build.docBuildComments);
        out += record(fields, separator);
        out += CR;
    }

    if (options.instrument[ReportOptions::IncludeInstruments]) {
        const bool bank = options.instrument[ReportOptions::BankNumber];
        const bool preset = options.instrument[ReportOptions::PresetNumber];
        const int count = document.instrumentCount();
        for (int i = 0; i < count; ++i) {
            const InstrumentRow& row = document.instrument(i);
            if (asciicase::equal(row.cells[InstrumentRow::Kind], "i")) {
                std::vector<std::string_view> fields{"Instrument", row.name()};
                if (bank)
                    fields.push_back(row.cells[InstrumentRow::Bank]);
                if (preset)
                    fields.push_back(row.cells[InstrumentRow::Preset]);
                // An empty column sets the files apart from the numbers, and it appears only when
                // at least one number does. With the bank alone the record is: Instrument, name,
                // bank, empty, files.
                if (bank || preset)
                    fields.push_back("");
                fields.push_back(row.files());
                out += record(fields, separator);
            }
            // The line end separates rows, so it follows each one but the last, even a row whose
            // kind gave no record. Of three rows with the middle one of another kind, the output
            // is record, CR, CR, record. The last needs none because a sample record brings its
            // own.
            if (i < count - 1)
                out += CR;
        }
    }

    // Element 0 switches the whole section; the fields are then chosen by the option number in the
    // table.
    if (options.samples[0] && document.sampleRowCount() > 0) {
        for (const SampleSettingsConstPtr& r : document.SamplesSettings()) {
            // The field texts are made here, so values must own them. Views are taken only once
            // the vector is full, since growth can move short strings and leave earlier views
            // dangling.
            std::vector<std::string> values;
            for (const SampleField& f : samplefields::table())
                if (options.samples[size_t(f.option)])
                    values.push_back(f.value(*r));
            std::vector<std::string_view> fields{"Sample", r->sampleName};
            fields.insert(fields.end(), values.begin(), values.end());
            out += CR;
            out += record(fields, separator);
        }
    }
    return out;
}

}
