/*
 * Answers which bank and preset pairs a document's instruments use by reading two cells of each
 * instrument row, and plans new pairs from that. Single tests compare the cells as text, while the
 * searches first gather all readable pairs into a set; exactNumber keeps both views in agreement.
 * gmSet lays out a whole set and flags the members it moved, and movedMembersMessage turns those
 * flags into the text for the user. The document is only read and nothing is kept between calls,
 * so a result holds only until the instrument rows change.
 */
#include "gui/instruments/presetpairs.h"

#include "engine/document/document.h"
#include "engine/document/documentnumbers.h"
#include "gui/instruments/gmprogramnames.h"

#include <charconv>
#include <set>
#include <utility>

namespace presetpairs {

namespace {

using Pair = std::pair<int32_t, int32_t>;

// The number a cell holds when it is exactly the decimal text of one; none otherwise.
std::optional<int32_t> exactNumber(const std::string& text)
{
    int32_t v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that does not fit, so "12a" parses as 12 and only
    // the end pointer gives it away. Writing the number back and comparing also turns down "007",
    // which inUse would not match as text either.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || docnum::integer(v) != text)
        return std::nullopt;
    return v;
}

std::set<Pair> usedPairs(const Document& document)
{
    std::set<Pair> used;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const auto bank = exactNumber(document.cell(i, InstrumentRow::Bank));
        const auto preset = exactNumber(document.cell(i, InstrumentRow::Preset));
        // A row with an unreadable bank or preset counts as using no pair.
        if (bank && preset)
            used.insert({*bank, *preset});
    }
    return used;
}

bool rowHolds(const Document& document, int row, const std::string& bank, const std::string& preset)
{
    return document.cell(row, InstrumentRow::Bank) == bank && document.cell(row, InstrumentRow::Preset) == preset;
}

}

bool inUse(const Document& document, int32_t bank, int32_t preset)
{
    const std::string b = docnum::integer(bank), p = docnum::integer(preset);
    for (int i = 0; i < document.instrumentCount(); ++i)
        if (rowHolds(document, i, b, p))
            return true;
    return false;
}

bool takenByAnother(const Document& document, int edited, int32_t bank, int32_t preset)
{
    const std::string b = docnum::integer(bank), p = docnum::integer(preset);
    // With the edited row at 0/5, asking for 0/5 passes even if a second row holds it too. An
    // index outside the rows, such as -1, falls through to the plain test.
    if (edited >= 0 && edited < document.instrumentCount() && rowHolds(document, edited, b, p))
        return false;
    return inUse(document, bank, preset);
}

std::optional<int32_t> firstFreePreset(const Document& document, int32_t bank)
{
    const std::set<Pair> used = usedPairs(document);
    for (int32_t p = 0; p < kPresets; ++p)
        if (used.count({bank, p}) == 0)
            return p;
    return std::nullopt;
}

std::string memberName(int program, Numbering numbering)
{
    std::string name = gmprogramnames::name(program);
    switch (numbering) {
    case Numbering::Append:
        return name + " " + std::to_string(program);
    case Numbering::Prepend:
        return std::to_string(program) + " " + name;
    case Numbering::None:
        break;
    }
    return name;
}

std::vector<Member> gmSet(const Document& document, Numbering numbering, bool drumKit)
{
    std::vector<Member> wanted;
    for (int program = 1; program <= 128; ++program)
        wanted.push_back({memberName(program, numbering), 0, program - 1, false, 0, program - 1});
    if (drumKit)
        wanted.push_back({memberName(gmprogramnames::kDrumKit, numbering), kDrumBank, 0, false, kDrumBank, 0});

    // Members whose pair is free keep it; the others take what is left, in set order.
    const std::set<Pair> existing = usedPairs(document);
    // Pairs meant for other members are blocked as well as those in use. If the document holds
    // only 0/5, program 6 cannot go to 0/6 to 0/127, which later programs want, and lands on 1/0.
    std::set<Pair> taken = existing;
    for (const Member& m : wanted)
        taken.insert({m.bank, m.preset});
    std::vector<Member> set;
    for (Member m : wanted) {
        if (existing.count({m.bank, m.preset}) == 0) {
            set.push_back(std::move(m));
            continue;
        }
        std::optional<Pair> next;
        // Only the first bank starts just after the member's own preset; each later bank starts at
        // 0. A member at preset 127 starts at 128, so the inner loop is skipped and the search
        // moves to the next bank.
        for (int32_t b = m.bank, p = m.preset + 1; b <= kLastBank && !next; ++b, p = 0)
            for (; p < kPresets; ++p)
                if (taken.count({b, p}) == 0) {
                    next = Pair{b, p};
                    break;
                }
        if (!next)
            continue;
        // Without this, two moved members would be given the same pair.
        taken.insert(*next);
        m.moved = true;
        m.bank = next->first;
        m.preset = next->second;
        set.push_back(std::move(m));
    }
    return set;
}

std::string movedMembersMessage(const std::vector<Member>& members)
{
    std::string list;
    for (const Member& m : members) {
        if (!m.moved)
            continue;
        if (!list.empty())
            list += ", ";
        list += m.name + " (bank " + std::to_string(m.bank) + ", preset " + std::to_string(m.preset) + ")";
    }
    if (list.empty())
        return {};
    return "Some instruments of the set were given the next free bank and preset, because theirs were "
           "already in use: " +
           list + ".";
}

SingleResult chooseSingle(const Document& document, const SingleChoice& choice)
{
    SingleResult r;
    if (choice.automatic) {
        r.bank = choice.drumSet ? kDrumBank : 0;
        const auto free = firstFreePreset(document, r.bank);
        if (!free) {
            r.message = kNoFreePair;
            r.beep = true;
            return r;
        }
        r.preset = *free;
    } else {
        r.bank = choice.drumSet ? kDrumBank : choice.bankSlider;
        r.preset = choice.presetSlider;
        // A pair in use is reported before an empty title, so the user hears of one problem at a
        // time.
        if (inUse(document, r.bank, r.preset)) {
            r.message = kPairInUse;
            r.beep = true;
            return r;
        }
    }
    if (choice.title.empty()) {
        r.message = kMissingTitle;
        r.focusTitle = true;
        return r;
    }
    r.ok = true;
    return r;
}

}
