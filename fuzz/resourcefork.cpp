// Sidecar documents come from the disk and may be damaged: parsing must never crash, and a
// document that parses must write back to one that parses to the same resources.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/resourcefork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A failed load says why, and any offset it gives lies inside the text.
    platform::ResourceFork loaded;
    const platform::SidecarResult result = loaded.load(text);
    if (!result && (result.message.empty() || result.offset < platform::SidecarResult::kNoOffset ||
                    result.offset > static_cast<int64_t>(size)))
        std::abort();
    auto fork = platform::ResourceFork::fromXml(text);
    if (!fork)
        return 0;
    auto again = platform::ResourceFork::fromXml(fork->toXml());
    if (!again || again->resources().size() != fork->resources().size())
        std::abort();
    for (std::size_t i = 0; i < fork->resources().size(); ++i)
        if (again->resources()[i].data != fork->resources()[i].data ||
            again->resources()[i].id != fork->resources()[i].id)
            std::abort();
    return 0;
}
