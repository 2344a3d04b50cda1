// Finding the children of a document's root as the text arrives: wherever the blocks cut
// (inside a tag, a quoted attribute value, a comment, a CDATA section, a processing instruction,
// a nested element, the root's tags), the children and the outcome are those of the whole text,
// and what has been looked at is not looked at again.
#include "engine/document/documentwriter.h"
#include "engine/document/xmltoplevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Step = XmlTopLevelSplitter::Step;

// What a split gives: the children (offsets in the whole text) and the root's name, or nothing.
struct Split {
    bool taken = false;
    std::vector<XmlTopLevel::Span> children;
    std::string rootName;
};

Split wholeSplit(std::string_view text)
{
    Split split;
    if (const std::optional<XmlTopLevel> top = splitTopLevel(text, DocumentWriter::kDeclaration)) {
        split.taken = true;
        split.children = top->children;
        split.rootName = top->rootName;
    }
    return split;
}

// The bytes at the end of the buffer the splitter may look at again when it goes on: an opening
// of markup too short to tell yet, the start of a terminator cut by the block's end.
constexpr size_t kLookAgain = 16;

// The text shown to one splitter in blocks that end at `ends` (the last at the text's end), the
// buffer dropped ahead as a reader drops it. Each time the splitter needs more, every byte of
// the unfinished child it has gone past (those of `known`, the children of the whole split) is
// overwritten: it must not look at them again.
Split streamedSplit(std::string_view text, const std::vector<size_t>& ends, const std::vector<XmlTopLevel::Span>& known)
{
    XmlTopLevelSplitter splitter(DocumentWriter::kDeclaration);
    Split split;
    std::string buffer;
    size_t dropped = 0, given = 0;
    for (const size_t end : ends) {
        buffer.append(text.substr(given, end - given));
        given = end;
        for (;;) {
            XmlTopLevel::Span child;
            const Step step = splitter.next(buffer, given == text.size(), child);
            if (step == Step::Child) {
                split.children.push_back({dropped + child.offset, child.length});
                continue;
            }
            if (step == Step::End) {
                split.taken = true;
                split.rootName = splitter.rootName();
            }
            if (step != Step::NeedMore)
                return split;
            break;
        }
        const size_t consumed = splitter.consumed();
        buffer.erase(0, consumed);
        splitter.dropped(consumed);
        dropped += consumed;
        for (const XmlTopLevel::Span& c : known)
            for (size_t at = std::max(c.offset, dropped); at < c.offset + c.length && at + kLookAgain < given; ++at)
                buffer[at - dropped] = 'x';
    }
    ADD_FAILURE() << "the splitter wants more after the whole text";
    return split;
}

// The spans as "offset+length" words, to compare and to show.
std::string spansText(const std::vector<XmlTopLevel::Span>& spans)
{
    std::string out;
    for (const XmlTopLevel::Span& s : spans)
        out += std::to_string(s.offset) + "+" + std::to_string(s.length) + " ";
    return out;
}

}

TEST(XmlTopLevelSplitter, ATextCutAnywhereSplitsAsTheWholeText)
{
    struct Case {
        const char* what;
        std::string body; // what follows the declaration
        bool taken;
    };
    const Case cases[] = {
        {"quoted attribute values",
         "\n<soundbank>\n\t<sample a=\"x>y\" b='p\"q>r' c=\"'/>'\" d='/'><guid>G1</guid></sample>\n"
         "\t<sample e=\"/\"/>\n</soundbank>\n",
         true},
        {"comments",
         "\n<soundbank>\n\t<instrument><!-- a note: <x> </instrument> - -> > "
         "---><name>I</name><!----></instrument>\n</soundbank>",
         true},
        {"CDATA sections",
         "\n<soundbank><soundbankTitle><![CDATA[a <b> ] ]] ]> </soundbankTitle> ]]]></soundbankTitle></soundbank>",
         true},
        // "?" "?>" keeps the compiler from reading the trigraph "??>".
        {"processing instructions",
         "\n<soundbank><sample><?pi some data <b> </sample> ? > b ?"
         "?><guid>G</guid><?"
         "?></sample></soundbank>",
         true},
        {"nested elements",
         "\n<soundbank><instrument><a><b><c/></b\n><b x=\"1\"/>text > more</a ></instrument><sampleSort/>"
         "<docBuildFileextensioncheckbox>1</docBuildFileextensioncheckbox></soundbank>",
         true},
        {"the root's tags with white space", "\n\t<soundbank\n >\n\n\t<sample>a</sample>\n\n</soundbank \n>\n\n", true},
        {"a document type inside a child", "\n<soundbank><sample><guid>G</guid><!DOCTYPE x></sample></soundbank>",
         false},
        {"an end tag of another root", "\n<soundbank><sample>a</sample></soundbanks>", false},
        {"a comment at the top", "\n<soundbank><sample>a</sample><!-- note --></soundbank>", false},
        {"a text that ends in a comment", "\n<soundbank><sample><!-- a <b> c --", false},
        {"a text that ends in an attribute value", "\n<soundbank><sample a=\"x>y'>", false},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(DocumentWriter::kDeclaration) + c.body;
        const Split whole = wholeSplit(text);
        ASSERT_EQ(whole.taken, c.taken) << c.what;
        // Cut once at every byte, then cut at every byte.
        std::vector<std::vector<size_t>> cuts;
        for (size_t at = 0; at <= text.size(); ++at)
            cuts.push_back({at, text.size()});
        cuts.emplace_back();
        for (size_t at = 1; at <= text.size(); ++at)
            cuts.back().push_back(at);
        for (const std::vector<size_t>& ends : cuts) {
            const Split streamed = streamedSplit(text, ends, whole.children);
            const std::string where =
                std::string(c.what) + (ends.size() == 2 ? ", cut at " + std::to_string(ends[0]) : ", a byte at a time");
            ASSERT_EQ(streamed.taken, whole.taken) << where;
            if (!whole.taken)
                continue;
            EXPECT_EQ(streamed.rootName, "soundbank") << where;
            EXPECT_EQ(spansText(streamed.children), spansText(whole.children)) << where;
        }
    }
}
