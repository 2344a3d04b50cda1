#pragma once
// A document's lists as the DLS Level 1 check reads them: the instrument list as displayed
// (child rows of expanded instruments included) and the sample rows.
#include "engine/dls/dls1documentrows.h"

class Document;

class DocumentDLS1Rows final : public DLS1DocumentRows {
public:
    explicit DocumentDLS1Rows(const Document& document) : m_document(document) {}
    int32_t instrumentRowCount() const override;
    std::string instrumentCell(int32_t row, int32_t column) const override;
    int32_t GetInstIndex(const std::string& guid) const override;
    std::string sampleCell(int32_t row, int32_t column) const override;

private:
    const Document& m_document;
};
