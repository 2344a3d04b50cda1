#pragma once
// What a view of a Document hears about its changes, shaped after the item-model protocol of the
// window's lists: every insertion or removal of rows is announced before and after with the
// range of rows, wholesale changes (sorting, clearing) as a reset, and edits of existing rows as
// a changed range. Row numbers are those of the list named: instrument rows (top level, child
// rows of an expanded instrument follow from its cells) or sample rows.
enum class DocumentList { Instruments, Samples };

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void rowsAboutToBeInserted(DocumentList, int /*first*/, int /*last*/) {}
    virtual void rowsInserted(DocumentList, int /*first*/, int /*last*/) {}
    virtual void rowsAboutToBeRemoved(DocumentList, int /*first*/, int /*last*/) {}
    virtual void rowsRemoved(DocumentList, int /*first*/, int /*last*/) {}
    virtual void rowsAboutToBeReset(DocumentList) {}
    virtual void rowsReset(DocumentList) {}
    virtual void rowsChanged(DocumentList, int /*first*/, int /*last*/) {}
    // Title, modified or saved state, build settings or sort state changed.
    virtual void documentStateChanged() {}
};
