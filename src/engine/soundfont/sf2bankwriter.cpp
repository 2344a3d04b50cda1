/*
 * Turns a bank plan into the two large lists of a SoundFont 2 file: sample data streamed from the
 * library files, then the tables for presets, instruments, zones and samples. writeSampleData must
 * run first, because it records where each sample landed and writeArticulation reads those spans
 * for the sample headers. The tables point into each other by running indexes, so each closes with
 * a terminal record that marks where the last real entry ends. Failure and cancellation both leave
 * as BuildFailure.
 */
#include "engine/soundfont/sf2bankwriter.h"

#include "engine/core/buildfailure.h"
#include "engine/core/numbertext.h"
#include "engine/core/riffwriter.h"
#include "engine/core/sampledatacopier.h"
#include "engine/soundfont/sf2format.h"
#include "engine/soundfont/sf2records.h"
#include "engine/soundfont/sf2writerevents.h"

SF2BankWriter::SF2BankWriter(RiffWriter& out, const SF2BankPlan& plan, SF2WriterEvents& events,
                             const std::atomic<bool>* cancel)
    : m_out(out), m_plan(plan), m_events(events), m_cancel(cancel)
{
}

void SF2BankWriter::checkCancel() const
{
    if (m_cancel && m_cancel->load(std::memory_order_relaxed))
        throw BuildFailure::cancelled();
}

void SF2BankWriter::checkOutput() const
{
    if (!m_out.ok())
        throw BuildFailure(BuildFailure::Kind::Output, "The bank could not be written. The disk may be full.");
}

// Copies in stages so that progress events fall at fixed byte marks. With 2,050,000 bytes there
// are 1000 whole blocks: it copies to 999 * 2048 = 2,045,952 and reports the thousandth block,
// copies to 2,048,000 and reports the whole blocks, then copies the last 2,000 bytes. A sample
// shorter than one block still reports wholeBlocksCopied, before its bytes are copied.
uint64_t SF2BankWriter::copySample(int32_t number, const SF2BankPlan::Sample& sample)
{
    SampleDataCopier copier;
    if (copier.open(sample.file, sample.data) != SampleDataCopier::Status::Ok)
        throw BuildFailure::libraryFile(sample.file, copier.status());

    const uint64_t total = sample.data.dataBytes;
    const uint64_t wholeBlocks = total / kProgressBlock;
    auto copyUpTo = [&](uint64_t mark) {
        // Marks can repeat, as when the data ends on a block boundary; without this test a mark
        // already reached would ask for zero bytes, and one already passed would wrap the unsigned
        // subtraction.
        if (mark <= copier.copied())
            return;
        const uint64_t want = mark - copier.copied();
        if (copier.copyTo(m_out, want, m_cancel) != want)
            throw BuildFailure::libraryFile(sample.file, copier.status());
    };
    for (uint64_t block = 1000; block <= wholeBlocks; block += 1000) {
        copyUpTo((block - 1) * kProgressBlock);
        m_events.thousandthBlock(number);
    }
    copyUpTo(wholeBlocks * kProgressBlock);
    if (total > 0)
        m_events.wholeBlocksCopied(number);
    copyUpTo(total);
    copier.close();
    return copier.copied();
}

void SF2BankWriter::writeSampleData()
{
    m_spans.clear();
    m_out.beginList("LIST", sf2::kSampleDataList);
    m_out.beginChunk(sf2::kSampleDataChunk);
    checkOutput();
    m_events.sampleDataBegun();

    const int32_t n = int32_t(m_plan.samples.size());
    uint64_t offset = 0;
    for (int32_t i = 1; i <= n; ++i) {
        checkCancel();
        const auto& sample = m_plan.samples[size_t(i - 1)];
        m_events.sampleBegun(i, n);
        const uint64_t copied = copySample(i, sample);
        // Samples of 1000 and 600 bytes get the spans [0, 1000) and [1108, 1708): the 108 zero
        // bytes move the next start but belong to no span. The 32-bit casts rely on a plan that
        // limitProblem accepts, which keeps the file under 2 GB.
        m_spans.push_back({uint32_t(offset), uint32_t(offset + copied)});
        if (copied > 0) {
            m_out.writeZeros(SF2BankPlan::kZeroBytesAfterSample);
            offset += copied + SF2BankPlan::kZeroBytesAfterSample;
        }
        checkOutput();
    }
    m_out.endChunk();
    m_out.endChunk();
    checkOutput();
    m_events.sampleDataEnded(n);
}

void SF2BankWriter::writeArticulation()
{
    using Step = SF2WriterEvents::HydraStep;
    const auto& presets = m_plan.presets;
    const auto& instruments = m_plan.instruments;
    // Each preset has one zone (bag), holding one generator: the instrument of the same index.
    const uint16_t presetCount = uint16_t(presets.size());

    m_events.hydraStep(Step::Begin);
    m_out.beginList("LIST", sf2::kHydraList);
    m_events.hydraStep(Step::Pdta);

    m_out.beginChunk(sf2::kPresetHeaders);
    m_events.hydraStep(Step::Phdr);
    for (size_t i = 0; i < presets.size(); ++i) {
        checkCancel();
        SF2PresetHeader{presets[i].name, presets[i].preset, presets[i].bank, uint16_t(i)}.write(m_out);
    }
    // Its bag index is the preset count, which closes the last preset's range of one bag.
    SF2PresetHeader::terminal(presetCount).write(m_out);
    m_out.endChunk();

    m_out.beginChunk(sf2::kPresetBags);
    m_events.hydraStep(Step::Pbag);
    for (size_t i = 0; i <= presets.size(); ++i) // the last one is the terminal bag
        SF2Bag{uint16_t(i), 0}.write(m_out);
    m_out.endChunk();

    m_out.beginChunk(sf2::kPresetModulators);
    m_events.hydraStep(Step::Pmod);
    SF2Modulator::presetTerminal().write(m_out);
    m_out.endChunk();

    m_out.beginChunk(sf2::kPresetGenerators);
    m_events.hydraStep(Step::Pgen);
    for (size_t i = 0; i < presets.size(); ++i)
        SF2GeneratorRecord{SF2Generator::Instrument, uint16_t(i)}.write(m_out);
    SF2GeneratorRecord::terminal().write(m_out);
    m_out.endChunk();
    checkOutput();

    m_out.beginChunk(sf2::kInstrumentHeaders);
    // Running index of each instrument's first zone. Instruments with 2 and 3 zones get 0 and 2,
    // and the terminal gets 5; a reader finds a zone count by subtracting neighbours, so the order
    // must match the two loops below.
    uint32_t bag = 0;
    for (const auto& inst : instruments) {
        checkCancel();
        SF2InstrumentHeader{inst.name, uint16_t(bag)}.write(m_out);
        bag += uint32_t(inst.zones.size());
    }
    SF2InstrumentHeader::terminal(uint16_t(bag)).write(m_out);
    m_out.endChunk();

    m_out.beginChunk(sf2::kInstrumentBags);
    m_events.hydraStep(Step::Ibag);
    // The same running count one level down: zones with 19 generators each start at 0, 19, 38.
    uint32_t gen = 0;
    for (const auto& inst : instruments)
        for (const auto& zone : inst.zones) {
            SF2Bag{uint16_t(gen), 0}.write(m_out);
            gen += uint32_t(zone.generators.size());
        }
    SF2Bag{uint16_t(gen), 0}.write(m_out); // terminal
    m_out.endChunk();

    m_out.beginChunk(sf2::kInstrumentModulators);
    m_events.hydraStep(Step::Imod);
    SF2Modulator::instrumentTerminal().write(m_out);
    m_out.endChunk();
    checkOutput();

    m_out.beginChunk(sf2::kInstrumentGenerators);
    const int32_t zones = int32_t(m_plan.zoneCount());
    int32_t zoneNumber = 0;
    // The first zone has no zone before it, so its event gets the instrument count plus one
    // instead of a sample number.
    int32_t previousSample = int32_t(instruments.size()) + 1;
    for (const auto& inst : instruments)
        for (const auto& zone : inst.zones) {
            checkCancel();
            m_events.zoneBegun(++zoneNumber, zones, previousSample);
            for (const auto& g : zone.generators)
                g.write(m_out);
            previousSample = zone.sampleNumber;
        }
    SF2GeneratorRecord::terminal().write(m_out);
    m_out.endChunk();
    checkOutput();

    m_out.beginChunk(sf2::kSampleHeaders);
    for (size_t i = 0; i < m_plan.samples.size(); ++i) {
        checkCancel();
        const auto& sample = m_plan.samples[i];
        const Span span = i < m_spans.size() ? m_spans[i] : Span{};
        m_events.sampleHeaderBegun(int32_t(i + 1));
        // Spans count bytes; sample headers count 16-bit points.
        const int32_t start = int32_t(span.start / 2);
        SF2SampleHeader header;
        header.name = sample.name;
        header.start = start;
        header.end = int32_t(span.end / 2);
        // The plan counts loop points from the sample's own start, the header from the start of
        // all sample data. A sample at byte 1108 starts at point 554, so a loop start of 100 is
        // written as 654.
        header.startLoop = start + int32_t(sample.loopStart);
        header.endLoop = start + int32_t(sample.loopEnd);
        header.sampleRate = int32_t(sample.data.sampleRate);
        header.write(m_out);
    }
    SF2SampleHeader::terminal().write(m_out);
    m_out.endChunk();

    m_out.endChunk(); // LIST pdta
    checkOutput();
}
