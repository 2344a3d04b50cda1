#pragma once
// Finds the top-level elements of a document's text (the children of its root element) without
// building a tree of the whole, so that a reader can parse one child at a time and never hold
// more than one child's tree beside the text. It takes only the plain form our writer gives:
// the declaration, a root start tag without attributes, and child elements with nothing but
// white space between them and after the root. Anything else (comments, processing
// instructions, a document type, text at the top level, an unfinished element) gives nothing,
// and the caller parses the text as a whole, which also tells what is wrong with it.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

struct XmlTopLevel {
    struct Span {
        size_t offset = 0, length = 0;
    };
    std::string_view rootName;
    std::vector<Span> children; // in document order
};

std::optional<XmlTopLevel> splitTopLevel(std::string_view text, std::string_view declaration);
