/*
 * Writes the report as one HTML 4.01 page, appended piece by piece to a single string. Head and
 * style sheet come first, then up to three coloured boxes chosen by the options, then a link to
 * the web site. Instrument entries link to sample headings by number, so the two boxes must count
 * samples the same way. Names and values from the document pass through text() on their way into
 * the markup, while fixed markup is appended as it stands.
 */
#include "engine/reports/htmlreport.h"

#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"
#include "engine/reports/htmltext.h"
#include "engine/reports/reportcolors.h"
#include "engine/reports/reportnumbers.h"
#include "engine/reports/samplefields.h"

namespace htmlreport {

namespace {

constexpr char CR = '\r';
constexpr const char* kVersion = "1.6.0.Z";

// The id and class names of one box. The style sheet spells the same names out again, so a change
// here must be made there too, or the box loses its colour and corners.
struct Box {
    const char* id;
    const char* top;
    const char* bottom;
};
constexpr Box kSoundbankBox{"nifty", "rtop", "rbottom"};
constexpr Box kInstrumentsBox{"inst", "itop", "ibottom"};
constexpr Box kSamplesBox{"smpl", "sstop", "ssbottom"};

// The font entry is an unfinished rule: styleSheet adds the font families and the closing brace.
// The h1 and h2 entries are complete rules.
struct SizeVariant {
    const char* font;
    const char* h1;
    const char* h2;
};
constexpr SizeVariant kSizes[] = {
    {"    font: 100.01% ", "h1{font-size: 150%;color: #000}", "h2{font-size: 120%;color: #000}"},
    {"    font: 80.01% ", "h1{font-size: 120%;color: #000}", "h2{font-size: 100%;color: #000}"},
    {"    font: 60.01% ", "h1{font-size: 100%;color: #000}", "h2{font-size: 80%;color: #000}"},
};

// Keeps references to the document and the options, so both must outlive it. Make one for each
// page and call write once, as that gives the collected text away.
class PageWriter {
public:
    PageWriter(const Document& document, const ReportOptions& options) : doc(document), opt(options) {}

    std::string write(const std::string& webSite)
    {
        head();
        styleSheet();
        if (opt.soundbank[ReportOptions::IncludeSoundbank])
            soundbankBox();
        if (opt.instrument[ReportOptions::IncludeInstruments])
            instrumentsBox();
        if (opt.samples[0])
            samplesBox();
        const std::string site = htmltext::escaped(webSite);
        out += "<center><a href=\"" + site + "\">Zelvarachord</a></center>";
        out += CR;
        line("</body>");
        line("</html>");
        // A member isn't moved implicitly on return, so without std::move the whole page would be
        // copied.
        return std::move(out);
    }

private:
    // Ends the line with a lone carriage return. Code that appends to out directly stays on the
    // current line instead.
    void line(std::string_view text)
    {
        out += text;
        out += CR;
    }
    std::string text(std::string_view documentText) const { return htmltext::escaped(documentText); }

    // Leaves the style and head elements open. styleSheet closes both and opens the body, so it
    // must come next, before any box.
    void head()
    {
        line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
        line("<html>");
        line("<head>");
        line("<title>Zelvarachord Report: " + text(doc.buildSettings().docBuildFontBankName) + "</title>");
        line("<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\">");
        line("<style type=\"text/css\">");
    }

    void styleSheet()
    {
        // The number indexes a table of three, so a value outside 0 to 2 falls back to 0, the
        // largest text.
        const int variant = opt.sizeVariant >= 0 && opt.sizeVariant <= 2 ? opt.sizeVariant : 0;
        const SizeVariant& size = kSizes[variant];
        // Colour 0 goes to the soundbank box and colour 1 to the instruments box. The samples box
        // is #EEEEEE whatever the scheme.
        const std::string dark = reportcolors::GetColorString(opt.colourScheme, 0);
        const std::string light = reportcolors::GetColorString(opt.colourScheme, 1);
        line("body{padding: 10px;background-color: #FFF;");
        line(std::string(size.font) + "\"Trebuchet MS\",Verdana,Arial,sans-serif}");
        line("h1,h2,p{margin: 0 10px}");
        line(size.h1);
        line(size.h2);
        line("p{padding-bottom:1em}");
        line("h2{padding-top: 0.3em}");
        // Each box colour is used twice, here for the body and below for the corner strips. The
        // two must match, or the corners stand out from the box.
        line("div#nifty{ margin: 0 5%;background: #" + dark + "}");
        line("div#inst{ margin: 0 5%;background: #" + light + "}");
        line("div#smpl{ margin: 0 5%;background: #EEEEEE}");
        line("");
        line("b.rtop, b.rbottom{display:block;background: #FFF}");
        line("b.rtop b, b.rbottom b{display:block;height: 1px;");
        line("    overflow: hidden; background: #" + dark + "}");
        line("b.itop, b.ibottom{display:block;background: #FFF}");
        line("b.itop b, b.ibottom b{display:block;height: 1px;");
        line("    overflow: hidden; background: #" + light + "}");
        line("b.sstop, b.ssbottom{display:block;background: #FFF}");
        line("b.sstop b, b.ssbottom b{display:block;height: 1px;");
        line("    overflow: hidden; background: #EEEEEE}");
        // The side margins shrink from 5 to 3 to 2 pixels towards the box, so the stacked thin
        // strips look like a rounded corner without any image.
        line("b.r1{margin: 0 5px}");
        line("b.r2{margin: 0 3px}");
        line("b.r3{margin: 0 2px}");
        line("b.rtop b.r4, b.rbottom b.r4{margin: 0 1px;height: 2px}");
        line("</style>");
        line("</head>");
        line("<body>");
    }

    // Leaves the div open for the content; closeBox with the same Box must follow. The strips run
    // from the narrowest to the widest, which lies against the content.
    void openBox(const Box& box)
    {
        line(std::string("<div id=\"") + box.id + "\">");
        line(std::string("<b class=\"") + box.top +
             "\"><b class=\"r1\"></b><b class=\"r2\"></b><b class=\"r3\"></b><b class=\"r4\"></b></b>");
    }
    // Mirrors the top bar: the strips run in reverse order, widest first. Then it ends the div
    // that openBox began.
    void closeBox(const Box& box)
    {
        line(std::string("<b class=\"") + box.bottom +
             "\"><b class=\"r4\"></b><b class=\"r3\"></b><b class=\"r2\"></b><b class=\"r1\"></b></b>");
        line("</div>");
        line("<br>");
    }

    void soundbankBox()
    {
        const DocBuildSettings& build = doc.buildSettings();
        openBox(kSoundbankBox);
        line("<h1>Soundbank: " + text(build.docBuildFontBankName) + "</h1>");
        const bool engineer = opt.soundbank[ReportOptions::Engineer];
        const bool version = opt.soundbank[ReportOptions::Version];
        const bool comments = opt.soundbank[ReportOptions::Comments];
        // Without this test, a report with none of the three details would get an empty paragraph.
        if (engineer || version || comments) {
            out += "<p>";
            if (engineer)
                line("<b>Engineer</b>: " + text(build.docBankEngineer) + "<br>");
            if (version)
                line(std::string("<b>Version</b>: ") + kVersion + "<br>");
            if (comments)
                line("<b>Comments</b>: " + text(build.docBuildComments) + "<br>");
            line("</p>");
        }
        closeBox(kSoundbankBox);
    }

    void instrumentsBox()
    {
        const bool bank = opt.instrument[ReportOptions::BankNumber];
        const bool preset = opt.instrument[ReportOptions::PresetNumber];
        // Links are made only when the samples box is written too; otherwise their targets
        // wouldn't be on the page.
        const bool linked = opt.samples[0];
        openBox(kInstrumentsBox);
        for (int i = 0; i < doc.instrumentCount(); ++i) {
            const InstrumentRow& row = doc.instrument(i);
            if (!asciicase::equal(row.cells[InstrumentRow::Kind], "i"))
                continue;
            line("<h2>Instrument: " + text(row.name()) + "</h2>");
            if (bank || preset) {
                out += "<p>";
                if (bank)
                    out += "Bank: " + text(row.cells[InstrumentRow::Bank]) + "<br>";
                if (preset)
                    out += " Preset: " + text(row.cells[InstrumentRow::Preset]);
                line("</p>");
            }
            out += "<ul>";
            // Two parallel lists are walked in step, the nth name belonging to the nth GUID. The
            // names set the number of entries, and the GUID cursor moves on for each name even
            // when no link is made. If the GUIDs run out first, an empty one is looked up and the
            // name is still listed.
            guidlist::Cursor names(row.files());
            guidlist::Cursor guids(row.guids());
            while (const auto name = names.next()) {
                const auto guid = guids.next();
                if (linked) {
                    // The index has to be the record's position in SamplesSettings(), because
                    // samplesBox names its anchors by that position: index 4 links to "#4", which
                    // is the fifth sample heading.
                    const int index = doc.GetGUIDUndex(std::string(guid.value_or(std::string_view())));
                    out += "<li><a href=\"#" + reportnumbers::integerText(index) + "\">" + text(*name) + "</a></li>";
                } else {
                    out += "<li>" + text(*name) + "</li>";
                }
            }
            out += "</ul>";
        }
        // The bottom bar follows the last list on its line.
        closeBox(kInstrumentsBox);
    }

    void samplesBox()
    {
        openBox(kSamplesBox);
        // With no sample rows the box is still drawn, but without content.
        if (doc.sampleRowCount() > 0) {
            const auto& records = doc.SamplesSettings();
            for (size_t i = 0; i < records.size(); ++i) {
                const SampleSettings& record = *records[i];
                out += "<h2><a name=\"" + std::to_string(i) + "\">Sample: " + text(record.sampleName) + "</a></h2>";
                out += "<ul>";
                // The table sets the order of the fields and the options only filter it. The
                // delimited report walks the same table, so a change to it shows in both.
                for (const SampleField& field : samplefields::table())
                    if (opt.samples[size_t(field.option)]) {
                        out += "<li>";
                        // Labels go in unescaped, so a label in the table must already be valid
                        // HTML; the value beside it is document text and is escaped.
                        out += field.boldInHtml ? std::string("<b>") + field.label + "</b>: "
                                                : std::string(field.label) + ": ";
                        out += text(field.value(record));
                        out += "</li>";
                    }
                out += "</ul>";
            }
        }
        closeBox(kSamplesBox);
    }

    const Document& doc;
    const ReportOptions& opt;
    std::string out;
};

} // namespace

std::string page(const Document& document, const ReportOptions& options, const std::string& webSite)
{
    return PageWriter(document, options).write(webSite);
}

}
