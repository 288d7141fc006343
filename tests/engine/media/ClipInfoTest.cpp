/*
 * Checks that ReadClipInfo works out length, rate and channels from the headers of WAV and Ogg
 * bytes, and that bad input throws an error naming the file. The sounds are built in memory:
 * MakeWav supplies WAV files with a 44-byte header, and the helpers here wrap packets into Ogg
 * pages. Several tests then patch or cut the WAV bytes at fixed offsets, so they depend on that
 * header layout.
 */
#include <gtest/gtest.h>

#include "engine/media/ClipInfo.h"
#include "tests/engine/media/TestClips.h"

namespace eng {
namespace {

using test::MakeWav;
using test::PutLe;
using test::PutTag;

// One Ogg page holding one packet; the parser does not check CRCs.
void PutOggPage(Bytes& out, std::uint64_t granule, std::uint32_t serial, const Bytes& packet) {
    PutTag(out, "OggS");
    out.push_back(0);  // version
    out.push_back(0);  // header type
    PutLe(out, granule, 8);
    PutLe(out, serial, 4);
    PutLe(out, 0, 4);  // sequence
    PutLe(out, 0, 4);  // crc
    std::size_t left = packet.size();
    Bytes lacing;
    // A value below 255 ends a packet, so 300 bytes are written as 255, 45 and exactly 255 bytes
    // as 255, 0. The count of these values must fit in one byte, which limits a packet here to
    // 65024 bytes.
    while (left >= 255) {
        lacing.push_back(255);
        left -= 255;
    }
    lacing.push_back(static_cast<std::uint8_t>(left));
    out.push_back(static_cast<std::uint8_t>(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), packet.begin(), packet.end());
}

Bytes VorbisHeader(int rate, int channels) {
    Bytes p = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    PutLe(p, 0, 4);  // version
    p.push_back(static_cast<std::uint8_t>(channels));
    PutLe(p, rate, 4);
    // The fields so far take 16 bytes; the rest of the 30-byte identification header stays zero.
    p.resize(30, 0);
    return p;
}

// The length follows from the last granule position of the stream divided by the rate: 88200 at
// 44100 Hz is 2 seconds. Stream 7 carries the sound, and counting the page of stream 9 would give
// 20 seconds.
Bytes OggVorbis(int rate, std::uint64_t lastGranule) {
    Bytes b;
    PutOggPage(b, 0, 7, VorbisHeader(rate, 2));
    PutOggPage(b, lastGranule / 2, 7, Bytes(100, 1));
    // A page of another stream must not count.
    PutOggPage(b, lastGranule * 10, 9, Bytes(10, 1));
    PutOggPage(b, lastGranule, 7, Bytes(100, 1));
    return b;
}

TEST(ClipInfo, ReadsLengthFromHeaders) {
    // At 8000 Hz in 16-bit stereo a second takes 32000 bytes, so the 48000 bytes of data come to
    // 1.5 seconds.
    const ClipInfo wav = ReadClipInfo(MakeWav(1.5, 8000, 2), AudioFormat::Wav, "a.wav");
    EXPECT_DOUBLE_EQ(wav.lengthSeconds, 1.5);
    EXPECT_EQ(wav.sampleRate, 8000);
    EXPECT_EQ(wav.channels, 2);

    const ClipInfo ogg = ReadClipInfo(OggVorbis(44100, 88200), AudioFormat::Ogg, "a.ogg");
    EXPECT_DOUBLE_EQ(ogg.lengthSeconds, 2.0);
    EXPECT_EQ(ogg.sampleRate, 44100);
}

TEST(ClipInfo, SkipsUnknownWavChunksAndClampsOverlongData) {
    Bytes b = MakeWav(1.0);
    // Insert a "LIST" chunk of odd size (padded) between fmt and data.
    Bytes list;
    PutTag(list, "LIST");
    // The size says 3 but four bytes follow, as RIFF pads a chunk to an even length. A reader that
    // ignores the padding would look for the next chunk one byte early.
    PutLe(list, 3, 4);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    // Offset 36 is where the fmt chunk ends: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format.
    b.insert(b.begin() + 36, list.begin(), list.end());
    EXPECT_DOUBLE_EQ(ReadClipInfo(b, AudioFormat::Wav, "x.wav").lengthSeconds, 1.0);

    // A writer that never patched the data size: the file's end bounds the length.
    Bytes streamed = MakeWav(0.5);
    // Bytes 40 to 43 hold the data size, which now claims far more than the 8000 bytes present.
    for (int i = 40; i < 44; ++i)
        streamed[i] = 0xFF;
    EXPECT_DOUBLE_EQ(ReadClipInfo(streamed, AudioFormat::Wav, "s.wav").lengthSeconds, 0.5);
}

TEST(ClipInfo, BadFilesNameTheFileAndTheFault) {
    Bytes zeroRate = MakeWav(1.0);
    // Bytes 28 to 31 are the bytes per second; the sample rate before them stays at 8000.
    for (int i = 28; i < 32; ++i)
        zeroRate[i] = 0;
    Bytes noData = MakeWav(0.0);
    // The cut falls right after the fmt chunk, so the data chunk's header is gone too, not just
    // its contents.
    noData.resize(36);
    Bytes opusLike;
    // The page itself is well formed, so the reader gets as far as the packet and fails on the
    // codec.
    PutOggPage(opusLike, 0, 1, Bytes{'F', 'L', 'A', 'C', 0, 0, 0, 0});

    struct Case {
        const char* name;
        Bytes bytes;
        AudioFormat format;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, AudioFormat::Wav, "e.wav: not a WAV sound (bad RIFF/WAVE header)"},
        {"zero rate", zeroRate, AudioFormat::Wav,
         "e.wav: WAV fmt chunk with a zero rate or no channels"},
        {"no data", noData, AudioFormat::Wav, "e.wav: WAV sound without a data chunk"},
        {"not ogg", MakeWav(1.0), AudioFormat::Ogg, "e.wav: not an Ogg sound (bad signature)"},
        {"other codec", opusLike, AudioFormat::Ogg, "e.wav: Ogg stream is neither Vorbis nor Opus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadClipInfo(c.bytes, c.format, "e.wav");
            ADD_FAILURE() << "no error";
        } catch (const ClipInfoError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace eng
