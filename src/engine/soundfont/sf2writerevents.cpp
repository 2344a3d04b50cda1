/*
 * Supplies the default progress value and text for each point of a bank's writing and passes both
 * to the derived class's report.
 */
#include "engine/soundfont/sf2writerevents.h"

#include "engine/core/numbertext.h"

void SF2WriterEvents::sampleDataBegun()
{
    report(1, "Writing Samples - msg 1");
}

void SF2WriterEvents::sampleBegun(int32_t i, int32_t n)
{
    report(i, "Writing sample " + Str(i) + " of " + Str(n) + " . . .");
}

void SF2WriterEvents::thousandthBlock(int32_t i)
{
    report(i - 1, "Writing sample # " + Str(i));
}

void SF2WriterEvents::wholeBlocksCopied(int32_t i)
{
    report(i, "Closing file...");
}

void SF2WriterEvents::sampleDataEnded(int32_t n)
{
    // Three samples report 5; an empty bank reports 1.
    report(n >= 1 ? n + 2 : 1, "Closing Samples #");
}

void SF2WriterEvents::hydraStep(HydraStep step)
{
    static const char* const kTexts[] = {"Creating Hydra",        "Creating Hydra - ptda", "Creating Hydra - phdr",
                                         "Creating Hydra - pbag", "Creating Hydra - pmod", "Creating Hydra - pgen",
                                         "Creating Hydra - ibag", "Creating Hydra - imod"};
    // The steps are consecutive tens, so Pbag (40) picks index 3. A new step must keep that
    // spacing and have its text at the matching place.
    const int32_t value = int32_t(step);
    report(value, kTexts[value / 10 - 1]);
}

// Of 4 zones, the first reports 80 and the last 87, since 3 * 10 / 4 is 7. The product is taken in
// 64 bits so that a large zone number cannot overflow it.
void SF2WriterEvents::zoneBegun(int32_t zone, int32_t zones, int32_t)
{
    // Between the 80 of imod and the 90 of the sample headers.
    report(80 + int32_t(int64_t(zone - 1) * 10 / (zones > 0 ? zones : 1)), "Creating Hydra - igen " + Str(zone));
}

void SF2WriterEvents::sampleHeaderBegun(int32_t i)
{
    report(90, "Creating Hydra - shdr " + Str(i));
}
