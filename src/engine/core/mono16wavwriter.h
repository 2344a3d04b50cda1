#pragma once
// The head of the 16-bit mono PCM WAV files the library holds: "RIFF"/"WAVE", a 16-byte format
// chunk at the given rate and the data chunk's header, in that order (the data chunk header at
// byte 36). The caller writes the sample words and then ends both chunks with endMono16Wave().
#include <cstdint>
#include <optional>

class RiffWriter;

// Sizes left open are patched when the chunks end; given sizes are written at once (and checked
// when the chunks end).
void beginMono16Wave(RiffWriter& out, uint32_t rate, std::optional<uint32_t> dataBytes = std::nullopt);
void endMono16Wave(RiffWriter& out);
