#pragma once
// A document window as the bank imports see it: the document a SoundFont bank goes into, the
// window's title and library list, and the size of its waveform display (the size of the
// overviews drawn into new library files). Nothing else of the window is in reach.
#include <QSize>

#include <string>

class Document;
class QWidget;

class BankImportHost {
public:
    virtual ~BankImportHost() = default;

    // The window itself: closing it, and knowing whether it is still there.
    virtual QWidget& window() = 0;
    virtual Document& document() = 0;
    // Names the document and its window after a bank (a document made for the bank).
    virtual void nameAfterBank(const std::string& name) = 0;
    // The library list shows the library's files as they are now.
    virtual void refreshLibraryList() = 0;
    // The size of the window's waveform display now; empty when it has none.
    virtual QSize waveformDisplaySize() const = 0;
};
