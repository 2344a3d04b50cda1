#pragma once
// Every choice of the report options window, as the writers read it. A new window's values are
// these defaults: every box ticked, "Gray", "Large", and the written file opened.
#include <array>
#include <string>

enum class ReportFormat { Html = 0, TabDelimited = 1, CommaDelimited = 2, PlainText = 3 };

struct ReportOptions {
    // Members of the three check-box groups; member 0 of each includes its section.
    static constexpr int kSoundbankBoxes = 4;
    static constexpr int kInstrumentBoxes = 3;
    static constexpr int kSampleBoxes = 23;
    enum Soundbank { IncludeSoundbank = 0, Engineer = 1, Version = 2, Comments = 3 };
    enum Instrument { IncludeInstruments = 0, BankNumber = 1, PresetNumber = 2 };
    enum SizeVariant { Large = 0, Medium = 1, Small = 2 };

    ReportFormat format = ReportFormat::Html;
    std::array<bool, kSoundbankBoxes> soundbank{true, true, true, true};
    std::array<bool, kInstrumentBoxes> instrument{true, true, true};
    std::array<bool, kSampleBoxes> samples = allTicked<kSampleBoxes>();
    // The colour button's caption: one of the ten scheme names.
    std::string colourScheme = "Gray";
    // The font-size button's menu value.
    int sizeVariant = Large;
    bool openOnExport = true;

private:
    template <size_t N>
    static constexpr std::array<bool, N> allTicked()
    {
        std::array<bool, N> a{};
        a.fill(true);
        return a;
    }
};
