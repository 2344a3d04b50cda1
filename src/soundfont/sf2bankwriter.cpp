#include "soundfont/sf2bankwriter.h"

#include "core/numbertext.h"
#include "core/riffwriter.h"
#include "core/sampledatacopier.h"
#include "core/buildfailure.h"
#include "soundfont/sf2writerevents.h"

namespace {

constexpr uint16_t kGenInstrument = 41;

}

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

void SF2BankWriter::writeName(const std::string& field)
{
    // Plans hold exactly 20-byte fields; anything else would shift every later record.
    std::string name = field;
    name.resize(SF2BankPlan::kNameBytes, '\0');
    m_out.writeBytes(name.data(), name.size());
}

uint64_t SF2BankWriter::copySample(int32_t number, const SF2BankPlan::Sample& sample)
{
    SampleDataCopier copier;
    if (copier.open(sample.file, sample.data) != SampleDataCopier::Status::Ok)
        throw BuildFailure::libraryFile(sample.file, copier.status());

    const uint64_t total = sample.data.dataBytes;
    const uint64_t wholeBlocks = total / kProgressBlock;
    auto copyUpTo = [&](uint64_t mark) {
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
    m_out.beginList("LIST", "sdta");
    m_out.beginChunk("smpl");
    checkOutput();
    m_events.sampleDataBegun();

    const int32_t n = int32_t(m_plan.samples.size());
    uint64_t offset = 0;
    for (int32_t i = 1; i <= n; ++i) {
        checkCancel();
        const auto& sample = m_plan.samples[size_t(i - 1)];
        m_events.sampleBegun(i, n);
        const uint64_t copied = copySample(i, sample);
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
    const uint16_t presetCount = uint16_t(presets.size());

    m_events.hydraStep(Step::Begin);
    m_out.beginList("LIST", "pdta");
    m_events.hydraStep(Step::Pdta);

    m_out.beginChunk("phdr");
    m_events.hydraStep(Step::Phdr);
    for (size_t i = 0; i < presets.size(); ++i) {
        checkCancel();
        writeName(presets[i].name);
        m_out.writeU16(presets[i].preset);
        m_out.writeU16(presets[i].bank);
        m_out.writeU16(uint16_t(i));
        m_out.writeZeros(12);
    }
    writeName(std::string("EOP", 3));
    m_out.writeU16(255);
    m_out.writeU16(255);
    m_out.writeU16(presetCount);
    m_out.writeZeros(12);
    m_out.endChunk();

    m_out.beginChunk("pbag");
    m_events.hydraStep(Step::Pbag);
    for (size_t i = 0; i <= presets.size(); ++i) {
        m_out.writeU16(uint16_t(i));
        m_out.writeU16(0);
    }
    m_out.endChunk();

    m_out.beginChunk("pmod");
    m_events.hydraStep(Step::Pmod);
    for (uint16_t v : {0, 0, 0, 0, 1})
        m_out.writeU16(v);
    m_out.endChunk();

    m_out.beginChunk("pgen");
    m_events.hydraStep(Step::Pgen);
    for (size_t i = 0; i < presets.size(); ++i) {
        m_out.writeU16(kGenInstrument);
        m_out.writeU16(uint16_t(i));
    }
    m_out.writeU32(0);
    m_out.endChunk();
    checkOutput();

    m_out.beginChunk("inst");
    uint32_t bag = 0;
    for (const auto& inst : instruments) {
        checkCancel();
        writeName(inst.name);
        m_out.writeU16(uint16_t(bag));
        bag += uint32_t(inst.zones.size());
    }
    writeName(std::string("EOI", 3));
    m_out.writeU16(uint16_t(bag));
    m_out.endChunk();

    m_out.beginChunk("ibag");
    m_events.hydraStep(Step::Ibag);
    uint32_t gen = 0;
    for (const auto& inst : instruments)
        for (const auto& zone : inst.zones) {
            m_out.writeU16(uint16_t(gen));
            m_out.writeU16(0);
            gen += uint32_t(zone.generators.size());
        }
    m_out.writeU16(uint16_t(gen));
    m_out.writeU16(0);
    m_out.endChunk();

    m_out.beginChunk("imod");
    m_events.hydraStep(Step::Imod);
    for (uint16_t v : {0, 0, 0, 3682, 0})
        m_out.writeU16(v);
    m_out.endChunk();
    checkOutput();

    m_out.beginChunk("igen");
    const int32_t zones = int32_t(m_plan.zoneCount());
    int32_t zoneNumber = 0;
    int32_t previousSample = int32_t(instruments.size()) + 1;
    for (const auto& inst : instruments)
        for (const auto& zone : inst.zones) {
            checkCancel();
            m_events.zoneBegun(++zoneNumber, zones, previousSample);
            for (const auto& g : zone.generators) {
                m_out.writeU16(g.oper);
                m_out.writeU16(g.amount);
            }
            previousSample = zone.sampleNumber;
        }
    m_out.writeU32(0);
    m_out.endChunk();
    checkOutput();

    m_out.beginChunk("shdr");
    for (size_t i = 0; i < m_plan.samples.size(); ++i) {
        checkCancel();
        const auto& sample = m_plan.samples[i];
        const Span span = i < m_spans.size() ? m_spans[i] : Span{};
        m_events.sampleHeaderBegun(int32_t(i + 1));
        writeName(sample.name);
        const double start = double(span.start) / 2.0, end = double(span.end) / 2.0;
        const auto [loopStart, loopEnd] = SF2BankPlan::loopPoints(sample, start, end);
        m_out.writeS32(toInt32(start));
        m_out.writeS32(toInt32(end));
        m_out.writeS32(loopStart);
        m_out.writeS32(loopEnd);
        m_out.writeS32(sample.data.sampleRate);
        m_out.writeU8(60);
        m_out.writeU8(0);
        m_out.writeU16(0);
        m_out.writeU16(1);
    }
    writeName(std::string("EOS", 3));
    m_out.writeZeros(26);
    m_out.endChunk();

    m_out.endChunk(); // LIST pdta
    checkOutput();
}
