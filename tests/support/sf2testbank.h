#pragma once
// Builds small SoundFont 2 banks byte by byte for tests of bank readers and imports: samples
// with their points and loops, instruments made of zones, presets that each use one
// instrument. The tables come out as separate chunk payloads, so a test can damage one before
// the bank is assembled.
#include "support/riffbytes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct TestBankSample {
    std::string name;
    std::vector<int16_t> points;
    uint32_t rate = 44100;
    uint8_t pitch = 60;
    uint32_t loopStart = 0, loopEnd = 0; // relative to the sample's first point
};

struct TestBankZone {
    int sample = -1;      // no sample ID generator when negative (a global zone)
    int lo = -1, hi = -1; // key range when lo >= 0
    int root = -1000;     // overriding root key when > -1000
    int mode = -1;        // sample modes when >= 0
};

struct TestBankInstrument {
    std::string name;
    std::vector<TestBankZone> zones;
};

struct TestBankPreset {
    std::string name;
    int bank = 0, preset = 0;
    int instrument = 0;
};

struct TestBank {
    std::string bankName = "Test Bank";
    std::vector<TestBankSample> samples;
    std::vector<TestBankInstrument> instruments;
    std::vector<TestBankPreset> presets;
};

inline std::string nameBytes(const std::string& name)
{
    std::string out = name.substr(0, 20);
    out.resize(20, '\0');
    return out;
}

// Payloads by chunk id: "INAM", "smpl", "phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod",
// "igen", "shdr". Each sample is followed by 46 zero points, as banks do.
inline std::map<std::string, std::string> testBankChunks(const TestBank& bank)
{
    std::map<std::string, std::string> c;
    c["INAM"] = bank.bankName + std::string(1, '\0');
    if (c["INAM"].size() & 1)
        c["INAM"] += '\0';
    std::string smpl, shdr;
    for (const TestBankSample& s : bank.samples) {
        const uint32_t start = uint32_t(smpl.size() / 2);
        for (int16_t p : s.points)
            smpl += le16(uint16_t(p));
        const uint32_t end = uint32_t(smpl.size() / 2);
        smpl += std::string(46 * 2, '\0');
        shdr += nameBytes(s.name) + le32(start) + le32(end) + le32(start + s.loopStart) + le32(start + s.loopEnd) +
                le32(s.rate) + char(s.pitch) + char(0) + le16(0) + le16(1);
    }
    shdr += nameBytes("EOS") + std::string(26, '\0');
    c["smpl"] = smpl;
    c["shdr"] = shdr;

    std::string inst, ibag, igen;
    uint16_t bagIndex = 0, genIndex = 0;
    const auto gen = [&](uint16_t op, uint16_t amount) {
        igen += le16(op) + le16(amount);
        ++genIndex;
    };
    for (const TestBankInstrument& instrument : bank.instruments) {
        inst += nameBytes(instrument.name) + le16(bagIndex);
        for (const TestBankZone& z : instrument.zones) {
            ibag += le16(genIndex) + le16(0);
            ++bagIndex;
            if (z.lo >= 0)
                gen(43, uint16_t(z.lo | (z.hi << 8)));
            if (z.mode >= 0)
                gen(54, uint16_t(z.mode));
            if (z.root > -1000)
                gen(58, uint16_t(int16_t(z.root)));
            if (z.sample >= 0)
                gen(53, uint16_t(z.sample));
        }
    }
    inst += nameBytes("EOI") + le16(bagIndex);
    ibag += le16(genIndex) + le16(0);
    igen += std::string(4, '\0');
    c["inst"] = inst;
    c["ibag"] = ibag;
    c["igen"] = igen;
    c["imod"] = std::string(10, '\0');

    std::string phdr, pbag, pgen;
    uint16_t pbagIndex = 0, pgenIndex = 0;
    for (const TestBankPreset& p : bank.presets) {
        phdr += nameBytes(p.name) + le16(uint16_t(p.preset)) + le16(uint16_t(p.bank)) + le16(pbagIndex) +
                std::string(12, '\0');
        pbag += le16(pgenIndex) + le16(0);
        ++pbagIndex;
        pgen += le16(41) + le16(uint16_t(p.instrument));
        ++pgenIndex;
    }
    phdr += nameBytes("EOP") + le16(0) + le16(0) + le16(pbagIndex) + std::string(12, '\0');
    pbag += le16(pgenIndex) + le16(0);
    pgen += std::string(4, '\0');
    c["phdr"] = phdr;
    c["pbag"] = pbag;
    c["pgen"] = pgen;
    c["pmod"] = std::string(10, '\0');
    return c;
}

// The bank file's bytes from its chunk payloads.
inline std::string assembleTestBank(const std::map<std::string, std::string>& c)
{
    const auto at = [&](const char* id) {
        const auto it = c.find(id);
        return it == c.end() ? std::string() : it->second;
    };
    std::string info = chunk("ifil", le16(2) + le16(1)) + chunk("isng", std::string("EMU8000") + '\0');
    info += chunk("INAM", at("INAM"));
    std::string pdta;
    for (const char* id : {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"})
        pdta += chunk(id, at(id));
    return list("RIFF", "sfbk",
                list("LIST", "INFO", info) + list("LIST", "sdta", chunk("smpl", at("smpl"))) +
                    list("LIST", "pdta", pdta));
}

inline std::string testBankBytes(const TestBank& bank)
{
    return assembleTestBank(testBankChunks(bank));
}

} // namespace testsupport
