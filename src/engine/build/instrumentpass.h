#pragma once
// The instruments a bank build hands over, in the order of the instrument list: every instrument
// row that holds at least one sample guid, with the sample rows its guids name. A guid that names
// no sample row is left out of its instrument; an instrument none of whose guids resolve is still
// handed over, with no zones.
#include "engine/document/document.h"

#include <cstdint>
#include <string>
#include <vector>

struct TransferredInstrument {
    std::string name; // the 20-byte name field (instrumentNameField)
    int32_t bank = 0;
    int32_t preset = 0;
    std::vector<int32_t> sampleRows; // 0-based rows of the sample list, in guid-list order
};

std::vector<TransferredInstrument> transferredInstruments(const Document& document);

// The name of the first instrument row, or empty when the list has none.
std::string firstInstrumentName(const Document& document);

// The bank's texts and fixed values, which both writers take through methods of the same names.
template <class Creator>
void transferBankTexts(const Document& document, Creator& creator)
{
    const DocBuildSettings& settings = document.buildSettings();
    creator.SetSoundFontBankName(settings.docBuildFontBankName);
    creator.SetSoundEngineer(settings.docBankEngineer);
    creator.SetSoundComment(settings.docBuildComments);
    creator.SetSoundcard("EMU8000");
    creator.SetInstrumentName(firstInstrumentName(document));
    creator.SetOriginalPitch(60);
}
