/*
 * Cuts a document into its root's children with a phase machine that runs from the declaration
 * through the root tag and the children to the white space after the root. next() falls through
 * from a finished phase into the following one and returns at a child, at the end of the buffer,
 * at the end of the document or at a refusal. Children are handed to an XmlElementScanner, while
 * the root's own two tags are read with tagNameEnd(), afterTagName() and tagDone(), in that order.
 * splitTopLevel() runs the same machine over a complete text and collects the spans.
 */
#include "engine/document/xmltoplevel.h"

#include <algorithm>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

size_t skipSpace(std::string_view text, size_t at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// The end of the name that starts at `at`: the first white space, "/", ">" or the text's end.
size_t nameEnd(std::string_view text, size_t at)
{
    while (at < text.size() && !isSpace(text[at]) && text[at] != '/' && text[at] != '>')
        ++at;
    return at;
}

}

// `bytes` may be at most consumed(). A child's scanner keeps its own offset into the same buffer,
// so it has to shift too while a child is under way.
void XmlTopLevelSplitter::dropped(size_t bytes)
{
    m_at -= bytes;
    if (m_nameStop != kNone)
        m_nameStop -= bytes;
    // Zero stands for no tag under way and has to stay zero instead of wrapping.
    m_scanned = m_scanned > bytes ? m_scanned - bytes : 0;
    if (m_inElement)
        m_element.dropped(bytes);
}

size_t XmlTopLevelSplitter::tagNameEnd(std::string_view text, size_t nameAt)
{
    // The name's end is kept once found, because m_scanned then moves on through the white space
    // and could not give it again. The max lifts an initial 0 to the start of the name.
    if (m_nameStop == kNone) {
        m_scanned = nameEnd(text, std::max(m_scanned, nameAt));
        // A name that touches the text's end may go on in the next block, so its end is not
        // settled yet.
        if (m_scanned < text.size())
            m_nameStop = m_scanned;
    }
    return m_nameStop;
}

size_t XmlTopLevelSplitter::afterTagName(std::string_view text)
{
    m_scanned = skipSpace(text, m_scanned);
    return m_scanned < text.size() ? m_scanned : kNone;
}

// Without this reset the root's end tag would be read with the name end left over from its start
// tag.
void XmlTopLevelSplitter::tagDone()
{
    m_nameStop = kNone;
    m_scanned = 0;
}

XmlTopLevelSplitter::Step XmlTopLevelSplitter::next(std::string_view text, bool whole, XmlTopLevel::Span& child)
{
    // What a text that stops here means: the end of a text that is not of the plain form, or a
    // block that needs the next one.
    const Step cut = whole ? Step::Refused : Step::NeedMore;
    switch (m_phase) {
    case Phase::Declaration: {
        // A short text may still grow into the declaration, but only if it matches the
        // declaration's beginning.
        if (text.size() < m_declaration.size())
            return std::string_view(m_declaration).substr(0, text.size()) == text ? cut : Step::Refused;
        if (!startsWith(text, 0, m_declaration))
            return Step::Refused;
        m_at = m_declaration.size();
        m_phase = Phase::Root;
        [[fallthrough]];
    }
    case Phase::Root: {
        m_at = skipSpace(text, m_at);
        if (m_at >= text.size())
            return cut;
        if (text[m_at] != '<')
            return Step::Refused;
        const size_t nameAt = m_at + 1;
        const size_t nameStop = tagNameEnd(text, nameAt);
        if (nameStop == kNone)
            return cut;
        // The name is empty when white space, "/" or ">" comes right after the "<".
        if (nameStop == nameAt || text[nameAt] == '!' || text[nameAt] == '?')
            return Step::Refused;
        const size_t close = afterTagName(text);
        if (close == kNone)
            return cut;
        // An attribute, or the "/" of an empty root, stands here when the tag is not of the plain
        // form.
        if (text[close] != '>')
            return Step::Refused;
        // Copied, since the caller may drop these bytes long before the end tag is compared with
        // them.
        m_rootName.assign(text.substr(nameAt, nameStop - nameAt));
        m_at = close + 1;
        tagDone();
        m_phase = Phase::Children;
        [[fallthrough]];
    }
    case Phase::Children: {
        // Skipped when a call resumes inside a child. m_at still marks that child's start, which
        // is how consumed() keeps the whole of it in the buffer.
        if (!m_inElement) {
            m_at = skipSpace(text, m_at);
            // It takes two characters to tell a child from the root's end tag.
            if (m_at + 1 >= text.size())
                return cut;
            if (text[m_at] != '<')
                return Step::Refused;
            const char next = text[m_at + 1];
            if (next == '!' || next == '?')
                return Step::Refused;
            if (next != '/') {
                m_element.start(m_at);
                m_inElement = true;
            }
        }
        if (m_inElement) {
            size_t end = 0;
            switch (m_element.scan(text, whole, end)) {
            case XmlElementScanner::Step::NeedMore:
                return Step::NeedMore;
            case XmlElementScanner::Step::Refused:
                return Step::Refused;
            case XmlElementScanner::Step::End:
                break;
            }
            child = {m_at, end - m_at};
            m_at = end;
            m_inElement = false;
            return Step::Child;
        }
        const size_t nameAt = m_at + 2;
        const size_t nameStop = tagNameEnd(text, nameAt);
        if (nameStop == kNone)
            return cut;
        if (text.substr(nameAt, nameStop - nameAt) != m_rootName)
            return Step::Refused;
        const size_t close = afterTagName(text);
        if (close == kNone)
            return cut;
        if (text[close] != '>')
            return Step::Refused;
        m_at = close + 1;
        tagDone();
        m_phase = Phase::AfterRoot;
        [[fallthrough]];
    }
    case Phase::AfterRoot:
        if (skipSpace(text, m_at) != text.size())
            return Step::Refused;
        // Trailing white space counts as consumed, so later blocks do not go over it again.
        m_at = text.size();
        return whole ? Step::End : Step::NeedMore;
    }
    return Step::Refused;
}

std::optional<XmlTopLevel> splitTopLevel(std::string_view text, std::string_view declaration)
{
    XmlTopLevelSplitter splitter(declaration);
    XmlTopLevel top;
    for (;;) {
        XmlTopLevel::Span child;
        switch (splitter.next(text, true, child)) {
        case XmlTopLevelSplitter::Step::Child:
            top.children.push_back(child);
            break;
        case XmlTopLevelSplitter::Step::End:
            // Only white space stands between the declaration and the root's name.
            top.rootName = text.substr(text.find(splitter.rootName(), declaration.size()), splitter.rootName().size());
            // rootName is a view of the caller's text and not of the splitter's copy, which ends
            // with this function, so `text` has to outlive the result.
            return top;
        case XmlTopLevelSplitter::Step::NeedMore:
        case XmlTopLevelSplitter::Step::Refused:
            return std::nullopt;
        }
    }
}
