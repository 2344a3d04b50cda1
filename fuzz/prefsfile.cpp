// The preferences file is text a user may edit by hand: any bytes must read into a record.
#include "gui/app/recentdocuments.h"
#include "gui/app/vnprefsclass.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto recent = std::make_shared<RecentDocuments>();
    static VNPrefsClass prefs({}, recent, nullptr, {});
    recent->clear();
    prefs.readFromText(std::string(reinterpret_cast<const char*>(data), size));
    if (recent->size() > static_cast<size_t>(VNPrefsClass::kMaxRecentItems))
        __builtin_trap();
    if (prefs.baseKeyColor.r < 0 || prefs.baseKeyColor.r > 255)
        __builtin_trap();
    // What is read writes back as a text that reads the same way.
    const std::string text = prefs.fileText();
    prefs.readFromText(text);
    if (prefs.fileText() != text)
        __builtin_trap();
    return 0;
}
