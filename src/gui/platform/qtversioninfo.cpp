/*
 * Parses the running Qt's version text and packs its three numbers: "6.5.2" gives 6, 5 and 2,
 * unparsable text gives nothing.
 */
#include "gui/platform/qtversioninfo.h"

#include <QVersionNumber>
#include <QtGlobal>

namespace platformqt {

std::optional<std::uint64_t> QtVersionInfo::systemVersion() const
{
    QVersionNumber v = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    if (v.isNull())
        return std::nullopt;
    return platform::packVersionDigits(static_cast<unsigned>(v.majorVersion()), static_cast<unsigned>(v.minorVersion()),
                                       static_cast<unsigned>(v.microVersion()));
}

}
