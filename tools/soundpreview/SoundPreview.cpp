// soundpreview: every sound of the data pack as a WAV file in one folder, for listening: the
// effects as they are stored, and one pass of each tune rendered by libopenmpt (44100 Hz
// stereo). One line per file sums it up for review by eye: length, peak, loudness, spectral
// centroid, strongest frequency and the share of energy below 250 Hz, to 2 kHz, to 6 kHz and above.
//   soundpreview PACK OUTPUT_DIR
// "sounds\brick popup\Click1.wav" becomes "brick popup - Click1.wav", "music\Zurevar.oxm"
// "music - Zurevar.wav".
#include "framework/PackReader.h"
#include "tools/audio/Synth.h"
#include "tools/audio/WavFile.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Rendering, the WAV header and the report must all use this one rate, or tunes would play and
// measure at the wrong pitch.
constexpr int MUSIC_RATE = 44100;

bool startsWith(const std::string& s, const char* head) {
    // Searching backwards from position 0 allows a match only at the start, so the rest of the
    // string is never scanned.
    return s.rfind(head, 0) == 0;
}

std::string lowerExtensionWav(std::string name) {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name + ".wav";
}

std::string previewName(const std::string& entry) {
    // The 7 is the length of the "sounds\" prefix. Tunes keep their "music\" folder, which sets
    // them apart in the shared output folder.
    std::string name = startsWith(entry, "sounds\\") ? entry.substr(7) : entry;
    std::string out;
    for (char c : name)
        out += c == '\\' ? std::string(" - ") : std::string(1, c);
    return lowerExtensionWav(out);
}

// The data of a 16-bit PCM WAV as floats (channels mixed down); false for anything else.
bool readWav(const std::vector<uint8_t>& bytes, audio::Signal& mono, int& rate) {
    // These assemble little-endian values and do no bounds check, so the caller must know the
    // bytes are there.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF")
        return false;
    int channels = 0, bits = 0;
    // Chunks follow the 12-byte RIFF header, and the loop needs 8 bytes for the next chunk's id
    // and size.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file holds rejects the whole file, which keeps
        // the reads below in range.
        if (body + size > bytes.size())
            return false;
        if (id == "fmt " && size >= 16) {
            channels = static_cast<int>(u16(body + 2));
            rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
        } else if (id == "data" && channels > 0 && bits == 16) {
            // Division drops an incomplete last frame: 1002 bytes of stereo give 250 frames.
            const size_t frames = size / (2 * channels);
            mono.assign(frames, 0.0f);
            for (size_t f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c)
                    mono[f] += static_cast<int16_t>(u16(body + 2 * (f * channels + c))) / 32768.0f / channels;
            return true;
        }
        // RIFF chunks are padded to an even length, so a 5-byte body takes 6 bytes. Without the
        // extra step the next id would be read one byte off.
        at = body + size + (size & 1);
    }
    return false;
}

// An in-place, unscaled forward transform. The length must be a power of two, since both stages
// work by halving and doubling.
void fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // j counts in bit-reversed order by carrying from the top bit down: for n = 8, i = 1, 2, 3
    // gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Each pass joins pairs of finished half-length transforms into one of length len. It relies
    // on the reordering above.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<float> w = std::polar(1.0f, -audio::TWO_PI / static_cast<float>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> wn = 1.0f;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

// The summary line of one sound. Loudness is measured as the effects are levelled (at their
// own rate the measure's filters are close enough for review).
void report(const std::string& name, const audio::Signal& s, int rate) {
    constexpr size_t N = 4096;
    // Real input gives a mirrored spectrum, so the lower half of the bins holds everything needed.
    std::vector<double> power(N / 2, 0.0);
    // Frames advance by half their length because the Hann window fades at both ends; overlapped
    // this way, the windows add up to an even weight.
    for (size_t start = 0; start < s.size(); start += N / 2) {
        std::vector<std::complex<float>> frame(N);
        for (size_t i = 0; i < N; ++i) {
            const float w = 0.5f - 0.5f * std::cos(audio::TWO_PI * i / N);
            // Past the end the frame is filled with zeros, so a sound shorter than 4096 samples is
            // still measured.
            frame[i] = start + i < s.size() ? s[start + i] * w : 0.0f;
        }
        fft(frame);
        for (size_t k = 0; k < N / 2; ++k)
            power[k] += std::norm(frame[k]);
    }
    double total = 0, weighted = 0, bands[4] = {0, 0, 0, 0};
    // Bin 0 is left out here and in the sums, so a constant offset doesn't count as sound. Bins
    // are rate / 4096 apart: about 5.4 Hz at 22050 and 10.8 Hz at 44100.
    size_t strongest = 1;
    for (size_t k = 1; k < N / 2; ++k) {
        const double hz = static_cast<double>(k) * rate / N;
        total += power[k];
        weighted += power[k] * hz;
        bands[hz < 250 ? 0 : hz < 2000 ? 1 : hz < 6000 ? 2 : 3] += power[k];
        if (power[k] > power[strongest])
            strongest = k;
    }
    auto share = [&](int b) {
        // Silence reports 0 instead of dividing by zero. The shares are rounded separately, so
        // they may not add up to exactly 100.
        return total > 0 ? static_cast<int>(std::lround(100.0 * bands[b] / total)) : 0;
    };
    std::printf("%-34s %6.2f s  peak %6.1f dB  loud %6.1f dB  centroid %5.0f Hz  strongest %5.0f Hz  bands "
                "%2d/%2d/%2d/%2d\n",
                name.c_str(), static_cast<double>(s.size()) / rate, audio::peakDb(s), audio::loudnessDb(s),
                total > 0 ? weighted / total : 0.0, static_cast<double>(strongest) * rate / N, share(0),
                share(1), share(2), share(3));
}

// One pass of the module rendered as 16-bit stereo; empty when libopenmpt refuses it.
std::vector<int16_t> renderModule(const std::vector<uint8_t>& bytes, audio::Signal& mono) {
    openmpt_module* mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<int16_t> pcm;
    if (mod == nullptr)
        return pcm;
    // A repeat count of 0 plays the module once. An endless repeat would keep the loop below from
    // finishing.
    openmpt_module_set_repeat_count(mod, 0);
    std::vector<int16_t> block(2 * 4096);
    for (;;) {
        // The count returned is in frames of two samples, and 0 marks the end. The last block can
        // be short, so only 2 * frames values are copied from it.
        const size_t frames = openmpt_module_read_interleaved_stereo(mod, MUSIC_RATE, 4096, block.data());
        if (frames == 0)
            break;
        pcm.insert(pcm.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(2 * frames));
    }
    openmpt_module_destroy(mod);
    mono.resize(pcm.size() / 2);
    // Dividing by 65536 averages the two channels and scales to ±1 in one step, as 2 * 32768.
    for (size_t f = 0; f < mono.size(); ++f)
        mono[f] = (pcm[2 * f] + pcm[2 * f + 1]) / 65536.0f;
    return pcm;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PACK OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    PackReader pack;
    if (!pack.open(argv[1])) {
        std::fprintf(stderr, "soundpreview: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing, and an existing
    // folder is no error.
    std::filesystem::create_directories(folder, ec);
    int written = 0, failed = 0;
    for (int i = 0; i < pack.entries.count; ++i) {
        const PackEntry& entry = *pack.entries.at(i);
        const std::string name(entry.name.view());
        const bool effect = startsWith(name, "sounds\\");
        // Entries outside the two sound folders are passed over and count as neither written nor
        // failed.
        if (!effect && !startsWith(name, "music\\"))
            continue;
        std::vector<uint8_t> bytes(entry.size);
        size_t got = 0;
        // A short read counts as a failure, so a truncated entry is never decoded. The loop then
        // moves on, so one bad entry doesn't stop the others.
        if (!pack.file.seek(entry.offset) || !pack.file.read(bytes.data(), bytes.size(), got) ||
            got != bytes.size()) {
            std::fprintf(stderr, "soundpreview: cannot read %s\n", name.c_str());
            ++failed;
            continue;
        }
        audio::Signal mono;
        // This stands for tunes; for an effect, readWav replaces it with the rate in the file's
        // header.
        int rate = MUSIC_RATE;
        std::vector<uint8_t> wav;
        if (effect) {
            if (!readWav(bytes, mono, rate)) {
                std::fprintf(stderr, "soundpreview: not a 16-bit PCM WAV: %s\n", name.c_str());
                ++failed;
                continue;
            }
            // The stored bytes go out unchanged. The move must follow readWav, which still needs
            // them to fill mono.
            wav = std::move(bytes);
        } else {
            const std::vector<int16_t> pcm = renderModule(bytes, mono);
            // An empty result covers both a refused module and one that renders no frames.
            if (pcm.empty()) {
                std::fprintf(stderr, "soundpreview: libopenmpt cannot play %s\n", name.c_str());
                ++failed;
                continue;
            }
            wav = audio::encodeWav(pcm, 2, MUSIC_RATE);
        }
        const std::string file = previewName(name);
        if (!audio::writeFile((folder / file).string(), wav)) {
            std::fprintf(stderr, "soundpreview: cannot write %s\n", file.c_str());
            ++failed;
            continue;
        }
        report(file, mono, rate);
        ++written;
    }
    std::printf("%d sounds written to %s\n", written, argv[2]);
    // The exit status is 0 only if every sound was written, so a script can detect a partial run.
    return failed == 0 ? 0 : 1;
}
