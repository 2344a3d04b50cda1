#pragma once
// A read-only view of a document's sample records, in the order they were added: what the
// writers, reports and checks walk. Each record comes out as a pointer to const, so nothing
// outside the document changes a record behind its row's back; records change through the
// document's own operations. Valid while the document's record list is not changed.
#include "engine/core/samplesettings.h"

#include <cstddef>
#include <iterator>
#include <vector>

class SampleRecords {
public:
    using Base = std::vector<SampleSettingsPtr>::const_iterator;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SampleSettingsConstPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const SampleSettingsConstPtr*;
        using reference = SampleSettingsConstPtr;

        const_iterator() = default;
        explicit const_iterator(Base at) : m_at(at) {}
        SampleSettingsConstPtr operator*() const { return *m_at; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        Base m_at{};
    };

    explicit SampleRecords(const std::vector<SampleSettingsPtr>& records) : m_records(&records) {}

    const_iterator begin() const { return const_iterator(m_records->begin()); }
    const_iterator end() const { return const_iterator(m_records->end()); }
    size_t size() const { return m_records->size(); }
    bool empty() const { return m_records->empty(); }
    SampleSettingsConstPtr operator[](size_t i) const { return (*m_records)[i]; }
    // Throws std::out_of_range past the end, as the vector does.
    SampleSettingsConstPtr at(size_t i) const { return m_records->at(i); }
    SampleSettingsConstPtr front() const { return m_records->front(); }
    SampleSettingsConstPtr back() const { return m_records->back(); }

private:
    const std::vector<SampleSettingsPtr>* m_records;
};
