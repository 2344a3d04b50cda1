/*
 * Decomposes the text, then copies it unit by unit, dropping the accents that were split off and
 * putting "?" for whatever has no ASCII form: "é" gives "e", "ß" gives "?".
 */
#include "gui/build/asciitext.h"

std::string toAsciiText(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    std::string out;
    out.reserve(size_t(decomposed.size()));
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLowSurrogate())
            continue; // its high half already gave one "?"
        const char16_t u = c.unicode();
        const bool printable = u >= 0x20 && u < 0x7F;
        const bool kept = u == '\t' || u == '\n' || u == '\r';
        out += printable || kept ? char(u) : '?';
    }
    return out;
}
