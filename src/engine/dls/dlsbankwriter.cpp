/*
 * Streams a finished plan into the output as nested RIFF chunks. The public methods are called in
 * file order: head, instruments, pool table, wave pool, bank information, end. Each one checks the
 * output before it returns, and cancelling is looked at between instruments, regions and waves.
 * The positions of loops and cues are gathered along the way for the caller to read afterwards.
 */
#include "engine/dls/dlsbankwriter.h"

#include "engine/core/buildfailure.h"
#include "engine/core/riffwriter.h"

DLSBankWriter::DLSBankWriter(RiffWriter& out, const DLSBankPlan& plan, Report report, const std::atomic<bool>* cancel)
    : m_out(out), m_plan(plan), m_report(std::move(report)), m_cancel(cancel)
{
}

void DLSBankWriter::checkCancel() const
{
    // Without a flag the build can't be cancelled. Relaxed order is enough because the flag is
    // read for its own value and guards no other data here.
    if (m_cancel && m_cancel->load(std::memory_order_relaxed))
        throw BuildFailure::cancelled();
}

void DLSBankWriter::checkOutput() const
{
    if (!m_out.ok())
        throw BuildFailure(BuildFailure::Kind::Output, "The DLS file could not be written.");
}

void DLSBankWriter::writeHead()
{
    // The RIFF size counts everything after its own field.
    m_out.beginList("RIFF", "DLS ", uint32_t(m_plan.fileBytes() - dls::kChunkHeaderBytes));
    dls::CollectionHeader{uint32_t(m_plan.instruments.size())}.writeChunk(m_out);
    checkOutput();
}

void DLSBankWriter::writeArticulationList(const dls::ConnectionList& list)
{
    m_out.beginList("LIST", m_plan.articulationListType(),
                    uint32_t(DLSBankPlan::articulationListBytes(list) - dls::kChunkHeaderBytes));
    list.writeChunk(m_out, m_plan.articulationChunkId());
    m_out.endChunk();
}

void DLSBankWriter::writeRegion(const DLSBankPlan::Region& region)
{
    // The plan's sizes include the chunk's own id and size fields, which a RIFF size leaves out,
    // so the header length is taken off here and at every other list.
    m_out.beginList("LIST", m_plan.regionListType(), uint32_t(m_plan.regionBytes(region) - dls::kChunkHeaderBytes));
    region.header.writeChunk(m_out);
    // The position must be noted before the chunk is written, while the output still stands at its
    // header. The sample number is stored one-based, so sample 0 is recorded as 1.
    if (region.waveSample.loop)
        regionLoops.push_back(
            {int64_t(m_out.position()) + dls::kChunkHeaderBytes + dls::WaveSample::kFixedBytes + 8, region.sample + 1});
    region.waveSample.writeChunk(m_out);
    region.link.writeChunk(m_out);
    if (region.articulation)
        writeArticulationList(*region.articulation);
    m_out.endChunk();
}

void DLSBankWriter::writeInstruments()
{
    m_out.beginList("LIST", "lins", uint32_t(m_plan.instrumentListBytes() - dls::kChunkHeaderBytes));
    for (const auto& inst : m_plan.instruments) {
        checkCancel();
        m_out.beginList("LIST", "ins ", uint32_t(m_plan.instrumentBytes(inst) - dls::kChunkHeaderBytes));
        inst.header.writeChunk(m_out);
        // The plan has no method for the size of this inner list, so it is summed here. It has to
        // stay equal to the sum inside instrumentBytes, or the enclosing size would be wrong.
        uint64_t regions = dls::kListHeaderBytes;
        for (const auto& r : inst.regions)
            regions += m_plan.regionBytes(r);
        m_out.beginList("LIST", "lrgn", uint32_t(regions - dls::kChunkHeaderBytes));
        for (const auto& r : inst.regions) {
            checkCancel();
            writeRegion(r);
        }
        m_out.endChunk();
        if (inst.articulation)
            writeArticulationList(*inst.articulation);
        m_out.beginList(
            "LIST", "INFO",
            uint32_t(dls::kListHeaderBytes - dls::kChunkHeaderBytes + dls::chunkBytes(inst.name.bodyBytes())));
        inst.name.writeChunk(m_out, "INAM");
        m_out.endChunk();
        m_out.endChunk();
        checkOutput();
    }
    m_out.endChunk();
    checkOutput();
}

void DLSBankWriter::writePoolTable()
{
    const dls::PoolTable table = m_plan.poolTable();
    table.writeChunk(m_out);
    cues = table.cues;
    checkOutput();
}

void DLSBankWriter::copySampleData(const DLSBankPlan::Wave& wave)
{
    if (wave.data.dataBytes == 0)
        return;
    SampleDataCopier& copier = m_copier;
    if (copier.open(wave.file, wave.data) != SampleDataCopier::Status::Ok)
        throw BuildFailure::libraryFile(wave.file, copier.status());
    while (copier.remaining() > 0) {
        const uint64_t before = copier.copied();
        // Asks for no more than what is left up to the next progress boundary. With 3,000,000
        // bytes copied and steps of 2,048,000, it asks for 1,096,000 and ends at 4,096,000.
        copier.copyTo(m_out, kReportBytes - before % kReportBytes, m_cancel);
        // A copy that reports success but moves nothing is treated as a read error, because the
        // loop would otherwise never end.
        if (copier.status() != SampleDataCopier::Status::Ok || copier.copied() == before)
            throw BuildFailure::libraryFile(wave.file, copier.status() == SampleDataCopier::Status::Ok
                                                           ? SampleDataCopier::Status::ReadError
                                                           : copier.status());
        // Reports only when a boundary was reached: at 4,096,000 bytes the count is 2, which gives
        // block 2000 and the value 1999.
        const uint64_t thousands = copier.copied() / kReportBytes;
        if (thousands > before / kReportBytes && m_report)
            m_report(int32_t(thousands * 1000 - 1), "Writing sample # " + std::to_string(thousands * 1000));
    }
    copier.close();
}

void DLSBankWriter::writeWavePool()
{
    m_out.beginList("LIST", "wvpl", uint32_t(m_plan.wavePoolBytes() - dls::kChunkHeaderBytes));
    const uint64_t base = m_out.position();
    const dls::PoolTable table = m_plan.poolTable();
    for (size_t i = 0; i < m_plan.waves.size(); ++i) {
        checkCancel();
        const DLSBankPlan::Wave& wave = m_plan.waves[i];
        // The cues are already in the file by now, so a wave that starts anywhere else stops the
        // build instead of leaving a table that points into the wrong place.
        if (m_out.position() - base != table.cues[i])
            throw BuildFailure::plan("The DLS wave pool came out of step with its pool table.");
        m_out.beginList("LIST", "wave", uint32_t(DLSBankPlan::waveBytes(wave) - dls::kChunkHeaderBytes));
        wave.format.writeChunk(m_out);
        if (wave.waveSample.loop)
            waveLoops.push_back(int64_t(m_out.position()) + dls::kChunkHeaderBytes + dls::WaveSample::kFixedBytes + 8);
        wave.waveSample.writeChunk(m_out);

        m_out.beginChunk("data", uint32_t(wave.data.dataBytes));
        // The output now stands just after the chunk header, whose last four bytes are the size
        // field.
        if (i == 0)
            firstDataSize = int64_t(m_out.position()) - 4;
        copySampleData(wave);
        if (wave.data.dataBytes > 0 && m_report)
            m_report(int32_t(i + 1), "Closing file...");
        m_out.endChunk();

        m_out.beginList(
            "LIST", "INFO",
            uint32_t(dls::kListHeaderBytes - dls::kChunkHeaderBytes + dls::chunkBytes(wave.name.bodyBytes())));
        wave.name.writeChunk(m_out, "INAM");
        m_out.endChunk();
        m_out.endChunk();
        checkOutput();
    }
    m_out.endChunk();
    checkOutput();
}

void DLSBankWriter::writeInfo()
{
    m_out.beginList("LIST", "INFO", uint32_t(m_plan.infoBytes() - dls::kChunkHeaderBytes));
    m_plan.bankName.writeChunk(m_out, "INAM");
    m_plan.software.writeChunk(m_out, "ISFT");
    m_out.endChunk();
    checkOutput();
}

void DLSBankWriter::writeEnd()
{
    // At depth 1 only the RIFF form itself is still open, so this closes that and nothing else.
    if (m_out.depth() == 1)
        m_out.endChunk();
    checkOutput();
}
