#pragma once
// Keeps an observer registered with a document for exactly its own lifetime.
#include "engine/document/document.h"

class DocumentObserverScope {
public:
    DocumentObserverScope(Document& document, DocumentObserver* observer) : m_document(&document), m_observer(observer)
    {
        m_document->addObserver(m_observer);
    }
    ~DocumentObserverScope() { m_document->removeObserver(m_observer); }
    DocumentObserverScope(const DocumentObserverScope&) = delete;
    DocumentObserverScope& operator=(const DocumentObserverScope&) = delete;

private:
    Document* m_document;
    DocumentObserver* m_observer;
};
