#pragma once
// Keyboard access keys for menu titles and items: the caption stays as designed, one of its
// letters is marked with "&" (Qt's mnemonic mark) so Alt+letter reaches it. GUI-free.
#include <string>
#include <vector>

namespace accesskeys {

// The caption with every "&" of its own doubled, so it shows as typed.
std::string escaped(const std::string& caption);

// The captions of one menu (or of the menu bar's titles) with a distinct access key each:
// the first letter when still free, else the first free letter starting a word, else any free
// letter or digit. Separators ("-") and captions without a free letter get no key, only escaping.
std::vector<std::string> marked(const std::vector<std::string>& captions);

// `caption` marked at the first occurrence (in any case) of `key`, preferring a word start;
// only escaped when the key does not occur or is 0.
std::string markedWith(const std::string& caption, char key);

// The key marked in a text made by the functions above (lower case), 0 when none.
char keyOf(const std::string& markedText);

// A marked text back to its caption: "&&" becomes "&", a lone "&" goes.
std::string caption(const std::string& markedText);

}
