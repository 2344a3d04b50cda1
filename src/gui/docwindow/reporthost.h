#pragma once
// What the report commands see of a document window: the document a report describes, and the
// window itself, whose end closes the report window aimed at it.
class Document;
class QWidget;

class ReportHost {
public:
    virtual ~ReportHost() = default;
    virtual const Document& reportedDocument() const = 0;
    virtual QWidget* reportingWindow() = 0;
};
