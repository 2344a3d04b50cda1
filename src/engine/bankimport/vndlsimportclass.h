#pragma once
// Lists the waves of a DLS bank (Level 1 or 2): for each wave of the pool, where its chunk
// begins in the file and what it is called. Nothing else of the bank is interpreted, and only
// chunk headers, the pool table and the wave names are read: sample data are never loaded.
//
// The waves listed are those that really stand in the wave pool ("wvpl"), at most as many as
// the pool table ("ptbl") counts; a count the file claims beyond them lists nothing more. A
// bank without a pool table lists no waves. Sizes are checked against their parents and the
// file, pad bytes after odd sizes are honoured, and a damaged bank ends the walk at the damage:
// the waves before it are listed and status() says why the list may be short.
#include "engine/platform/readresult.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class VNDLSImportClass {
public:
    // Why the list is what it is.
    enum class Status {
        Ok,
        Missing,     // no file given, or it is not there
        Unreadable,  // it can't be opened or read
        NotDLS,      // it does not start with "RIFF", a size and "DLS "
        NoPoolTable, // no "ptbl": no waves are listed
        NoWavePool,  // a pool table but no "wvpl" list: no waves are listed
        Damaged,     // a chunk runs past its parent or the file: the waves before it are listed
    };

    // Longest wave name read from the bank, in bytes.
    static constexpr uint32_t kMaxNameBytes = 1024;

    std::filesystem::path theFile;
    // The pool table's count (0 without one); the lists may hold fewer waves, never more.
    int64_t smplCount = 0;
    // Offset of the first byte after the pool's list type "wvpl" (0 when none was found).
    uint64_t wvplPosition = 0;
    // One entry per listed wave, in pool order: the offset of its chunk header ("LIST").
    std::vector<uint64_t> smplBininPosition;
    // One entry per listed wave, in pool order: its name as UTF-8 text.
    std::vector<std::string> smplNames;

    // Reads the bank; afterwards smplBininPosition and smplNames hold the same number of waves.
    void ImportFile(const std::filesystem::path& file);
    // The top-level walk: checks the header, finds the pool table and the wave pool.
    void ParseChunks();
    void ResetVariables();
    // The wave-pool walk: lists the waves with their positions and names.
    void ParseWVPLChunk();

    Status status() const { return m_status; }
    // The read as a reader's result: its status with the sentence for the user.
    platform::ReadResult<Status> result() const;
    // A sentence for the user when the bank is not read whole; empty when it is.
    static std::string statusMessage(Status status);

    // A name as the bank stores it, made into UTF-8 text: cut at its first NUL, kept when it is
    // valid UTF-8, otherwise read as Latin-1.
    static std::string decodeName(std::string_view bytes);
    // The name of a wave that has none: its 1-based number followed by the bank file's name
    // (wave 3 of Strings.dls is "3Strings.dls").
    static std::string fallbackName(size_t waveNumber, const std::filesystem::path& bank);

private:
    void setDamaged();

    Status m_status = Status::Missing;
    uint64_t m_wavePoolEnd = 0;
};
