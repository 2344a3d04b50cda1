#pragma once
// Draws the waveform overview of a library WAV file: a white picture with one vertical line per
// value read, from the centre line to the value, drawn at twice the size and scaled down by half.
// Safe to run off the GUI thread (QImage only).
#include <QColor>
#include <QImage>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

class OverviewRenderer {
public:
    // Where each value goes for a working picture of u x v: every step-th word is read,
    // valueCount + 1 of them (fewer when the data ends first).
    struct Geometry {
        uint64_t step = 1;
        uint64_t valueCount = 0;
        int amplitudeDivisor = 1;
        int centre = 0;
        // Column of value i.
        int column(uint64_t i, int u) const;
        uint64_t valuesPerColumn = 0; // 0: fewer values than columns, spread over the width
    };
    static Geometry geometry(uint64_t frameCount, int u, int v, int stepColumns = 16);

    // Called after each value with its index and the value count.
    using Progress = std::function<void(uint64_t index, uint64_t count)>;

    struct Result {
        bool ok = false;
        QImage picture; // size of the requested picture
        std::vector<int32_t> amplitudes;
        double factor = 0.0; // the read step
    };

    // Renders file into a picture of size. Nothing is drawn (ok false) when the file can't be
    // opened, is not a RIFF WAVE file, lacks its "fmt " or "data" chunk, or cancel is set.
    static Result render(const std::filesystem::path& file, QSize size, QColor colour, const Progress& progress = {},
                         const std::atomic<bool>* cancel = nullptr);
    // The same from the points of a mono 16-bit file held in memory (what its data chunk holds).
    static Result render(std::span<const int16_t> points, QSize size, QColor colour);

    // The values only (the same step as an overview of that width), nothing drawn.
    static Result readValues(const std::filesystem::path& file, int pictureWidth,
                             const std::atomic<bool>* cancel = nullptr);
};
