#pragma once
// The instrument editor's working copy of one instrument's samples: their key ranges, base keys
// and velocity ranges as its list shows them. Cell edits change only this copy; Apply and OK
// write it into the document's sample rows and records, and Cancel simply drops it, so leaving
// the editor never leaves records and rows half changed.
#include <cstdint>
#include <string>
#include <vector>

class Document;

class InstrumentEditSession {
public:
    // The list's columns: name, the five editable values, and the guid (never shown).
    enum Column { Name = 0, Low = 1, Base = 2, High = 3, VelLow = 4, VelHigh = 5, Guid = 6 };
    static constexpr int kColumns = 7;

    struct Row {
        std::string name, guid;
        int32_t low = 0, base = 0, high = 0, velLow = 0, velHigh = 127;
        bool operator==(const Row&) const = default;
    };

    InstrumentEditSession() = default;
    // The instrument's samples in the order its row lists their guids: name and keys from the
    // sample's row in the sample list, velocities from its record. A guid without a sample row
    // is left out.
    InstrumentEditSession(const Document& doc, int instrumentIndex);

    int instrument() const { return m_instrument; }
    const std::vector<Row>& rows() const { return m_rows; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // A cell as the list shows it; the numbers as whole numbers, zero as "0".
    std::string cellText(int row, int column) const;
    static bool isEditable(int column) { return column >= Low && column <= VelHigh; }

    // Takes the text typed into an editable cell, by its whole number: Low, High and the
    // velocities are brought within 0..127 and kept no further than the other end of their
    // range; a Base outside 0..127 is refused and the stored base stays. Other cells are left.
    void editCell(int row, int column, const std::string& typed);

    // True when the copy differs from the document as it was loaded or last applied.
    bool modified() const { return m_rows != m_applied; }

    // Writes every row, last to first, into the document: the three keys into the first sample
    // row with the guid and all five values into the guid's record, together. Rows whose guid
    // has no sample row or no record are skipped. Marks the document modified when anything was
    // written.
    void applyTo(Document& doc);

    // The lowest Low and the highest High of the rows; 127 and 0 when there are none.
    int32_t lowestKey() const;
    int32_t highestKey() const;

private:
    int m_instrument = -1;
    std::vector<Row> m_rows;
    std::vector<Row> m_applied;
};
