/*
 * Interprets SCPI lines against a set of stored settings and answers from recorded frames. Execute
 * splits a line and passes each command to Run, which tries the channel, frame and remaining
 * commands in that order. Samples fetches the frame nearest to the current timebase and range and
 * applies the channel's band limit; Spectrum works on those same samples. Errors do not appear in
 * the reply but join a queue that SYSTem:ERRor? empties one entry at a time. A data query moves
 * its channel on to the next frame, so replies depend on the order of the queries.
 */
#include "tools/w5-instrument/SimInstrument.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "instrument/FrameProtocol.h"

namespace {

// band_ holds an index into both this table and kBandShare, so the two must keep the same order
// and length.
const char* const kBands[] = {"FULL", "B400", "B200", "B20"};
// The bands stand for 400, 200 and 20 of a full 1000 parts of the Nyquist frequency,
// so that each shows on the recorded signals at every timebase.
const double kBandShare[] = {1.0, 0.4, 0.2, 0.02};

const QByteArray kIdentity = "W5,W5-INSTRUMENT,SIM-0001,1.0";

std::optional<double> Number(const QByteArray& text)
{
    bool ok = false;
    const double x = text.toDouble(&ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return x;
}

std::optional<bool> OnOff(const QByteArray& text)
{
    const QByteArray t = text.toUpper();
    if (t == "ON" || t == "1") return true;
    if (t == "OFF" || t == "0") return false;
    return std::nullopt;
}

// An analogue band limit: one pole at the band's share of the Nyquist frequency.
void LimitBand(std::vector<float>& x, double share)
{
    if (share >= 1 || x.empty()) return;
    // The share sets how far the output moves towards each sample: 0.2 gives a of about 0.467, and
    // 0.02 about 0.061.
    const double a = 1 - std::exp(-M_PI * share);
    // Starting from the first sample avoids a false rise from zero at the start of the frame.
    double y = x[0];
    for (float& v : x) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

// The level spectrum of the samples in dBm: Hann window, zeros to the next power of two
// round the samples, magnitude over half the size, plus 10 dB.
std::vector<float> LevelSpectrum(const std::vector<float>& x, int& size)
{
    size = 1;
    while (size < static_cast<int>(x.size())) size *= 2;
    // 1000 samples give a size of 1024 with 12 zeros on each side, and 512 levels come out.
    const int pad = (size - static_cast<int>(x.size())) / 2;
    std::vector<double> w(size, 0.0);
    const double n = static_cast<double>(x.size());
    for (size_t k = 0; k < x.size(); ++k)
        w[pad + k] = x[k] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(k) / n));
    std::vector<std::complex<double>> turn(size);
    // One turn of the unit circle is tabulated once, and the sum below finds its angle by taking
    // bin times k modulo the size. The product is formed in 64 bits because it outgrows an int on
    // long frames. This is a direct transform, so its time grows with the square of the size.
    for (int k = 0; k < size; ++k) turn[k] = std::polar(1.0, -2 * M_PI * k / size);
    std::vector<float> dbm(size / 2);
    for (int bin = 0; bin < size / 2; ++bin) {
        std::complex<double> sum = 0;
        for (int k = 0; k < size; ++k) sum += w[k] * turn[(static_cast<int64_t>(bin) * k) % size];
        dbm[bin] = static_cast<float>(20 * std::log10(std::abs(sum) / (size / 2.0)) + 10);
    }
    return dbm;
}

QByteArray Quoted(const QByteArray& text) { return '"' + text + '"'; }

} // namespace

TSimInstrument::TSimInstrument(TFrameLibrary& frames) : frames_(frames) {}

void TSimInstrument::PushError(int code, const char* text)
{
    // With 20 entries held, the newest is replaced and the older ones stay, so the first causes of
    // trouble remain readable.
    if (static_cast<int>(errors_.size()) >= kErrorQueue) {
        errors_.back() = {-350, "Queue overflow"};
        return;
    }
    errors_.emplace_back(code, text);
}

QByteArray TSimInstrument::Execute(const QByteArray& line)
{
    QByteArray reply;
    bool asked = false;
    for (const TScpiCommand& c : SplitCommands(line)) {
        QByteArray one;
        // An unknown header is queued as an error and the rest of the line still runs.
        if (!Run(c, one)) {
            PushError(-113, "Undefined header");
            continue;
        }
        // A null reply marks a query that only raised an error; it adds neither text nor a
        // separator.
        if (!c.Query || one.isNull()) continue;
        if (asked) reply += ';';
        reply += one;
        asked = true;
    }
    return asked ? reply + '\n' : QByteArray();
}

bool TSimInstrument::HasChannel(int n) const { return n >= 1 && n <= frames_.Channels(); }

bool TSimInstrument::Run(const TScpiCommand& c, QByteArray& reply)
{
    // Each handler returns true once it recognises the header, even if the argument was bad. Such
    // a command therefore queues its own error and not also -113.
    return RunChannel(c, reply) || RunFrames(c, reply) || RunOthers(c, reply);
}

bool TSimInstrument::RunChannel(const TScpiCommand& c, QByteArray& reply)
{
    int n = 1;
    // A suffix outside 1 to 4 matches none of these branches, so "CHAN5:STAT?" ends as an
    // undefined header.
    if (MatchHeader(c.Header, "CHANnel#:STATe", &n) && n >= 1 && n <= kChannels) {
        if (c.Query) reply = on_[n - 1] ? "ON" : "OFF";
        else if (const auto v = OnOff(c.Argument)) on_[n - 1] = *v;
        else PushError(-224, "Illegal parameter value");
        return true;
    }
    if (MatchHeader(c.Header, "CHANnel#:RANGe", &n) && n >= 1 && n <= kChannels) {
        // Only ranges above zero are stored, because the frame search takes logarithms and returns
        // no frame for others.
        if (c.Query) reply = QByteArray::number(range_[n - 1], 'g', 12);
        else if (const auto v = Number(c.Argument); v && *v > 0) range_[n - 1] = *v;
        else PushError(-224, "Illegal parameter value");
        return true;
    }
    if (MatchHeader(c.Header, "CHANnel#:BANDwidth", &n) && n >= 1 && n <= kChannels) {
        if (c.Query) {
            reply = kBands[band_[n - 1]];
            return true;
        }
        const auto* found = std::find(std::begin(kBands), std::end(kBands), c.Argument.toUpper());
        if (found == std::end(kBands)) PushError(-224, "Illegal parameter value");
        else band_[n - 1] = static_cast<int>(found - std::begin(kBands));
        return true;
    }
    if (MatchHeader(c.Header, "CALCulate:MATH#:STATe", &n) && n >= 1 && n <= kChannels) {
        if (c.Query) reply = math_[n - 1] ? "ON" : "OFF";
        else if (const auto v = OnOff(c.Argument)) math_[n - 1] = *v;
        else PushError(-224, "Illegal parameter value");
        return true;
    }
    return false;
}

bool TSimInstrument::RunFrames(const TScpiCommand& c, QByteArray& reply)
{
    int n = 1;
    const bool wave = MatchHeader(c.Header, "WAVeform#:PREamble", &n) || MatchHeader(c.Header, "WAVeform#:DATA", &n);
    const bool spec = !wave && (MatchHeader(c.Header, "CALCulate:MATH#:PREamble", &n)
                                || MatchHeader(c.Header, "CALCulate:MATH#:DATA", &n));
    if (!wave && !spec) return false;
    if (!c.Query) {
        PushError(-109, "Missing parameter");  // these are queries only
        return true;
    }
    if (!HasChannel(n)) {
        PushError(-241, "Hardware missing");
        return true;
    }
    // Both data patterns end in DATA, whose short and long forms are the same, so the ending alone
    // tells data from preamble.
    const bool data = c.Header.toUpper().endsWith("DATA");
    float rate = 0;
    double step = 0;
    const std::vector<float> samples = wave ? Samples(n, rate) : Spectrum(n, step);
    if (samples.empty()) {
        PushError(-230, "Data corrupt or stale");
        return true;
    }
    if (!data) {
        // The preamble is computed from the current frame without advancing, so a data query sent
        // next for the same channel describes the same samples, provided the settings stay as they
        // were.
        reply = wave ? PreambleText({int64_t(samples.size()), rate, 0, "V"})
                     : PreambleText({int64_t(samples.size()), step, 0, "DBM"});
        return true;
    }
    reply = EncodeBlock(samples.data(), static_cast<int64_t>(samples.size()));
    // Waveform and spectrum share one frame counter per channel: WAV1:DATA? followed by
    // CALC:MATH1:DATA? takes the spectrum of the next frame.
    Advance(n);
    return true;
}

bool TSimInstrument::RunOthers(const TScpiCommand& c, QByteArray& reply)
{
    // The starred commands are compared whole and only in their proper form, so "*CLS?" falls
    // through to an undefined header.
    const QByteArray h = c.Header.toUpper();
    if (c.Query && h == "*IDN") reply = kIdentity;
    else if (c.Query && h == "*OPT") reply = "FFT";
    else if (c.Query && h == "*OPC") reply = "1";
    else if (!c.Query && h == "*CLS") errors_.clear();
    else if (!c.Query && h == "*RST") Reset();
    else if (c.Query && MatchHeader(c.Header, "SYSTem:ERRor")) {
        if (errors_.empty()) {
            reply = "0," + Quoted("No error");
        } else {
            // Reading an error removes it, oldest first; a client repeats the query until it gets
            // code 0.
            reply = QByteArray::number(errors_.front().first) + ',' + Quoted(errors_.front().second);
            errors_.pop_front();
        }
    } else if (MatchHeader(c.Header, "TIMebase:RANGe")) {
        if (c.Query) reply = QByteArray::number(timebase_, 'g', 12);
        else if (const auto v = Number(c.Argument); v && *v > 0) timebase_ = *v;
        else PushError(-224, "Illegal parameter value");
    } else if (!c.Query && (MatchHeader(c.Header, "RUN") || MatchHeader(c.Header, "STOP")
                            || MatchHeader(c.Header, "SINGle"))) {
        running_ = h != "STOP";
    } else if (MatchHeader(c.Header, "TRIGger:A:SOURce")) {
        // Any text is accepted as the source; it is stored in capitals and cut to eight
        // characters.
        if (c.Query) reply = trigger_;
        else trigger_ = c.Argument.toUpper().left(8);
    } else {
        return false;
    }
    return true;
}

std::vector<float> TSimInstrument::Samples(int n, float& rate)
{
    const TDemoBuf* frame = frames_.Frame(n - 1, timebase_, range_[n - 1], frame_[n - 1]);
    if (!frame) return {};
    rate = frame->Rate;
    // The samples are copied because LimitBand works in place and the library keeps the frame for
    // later requests.
    std::vector<float> x(frame->Data.begin(), frame->Data.begin() + frame->Count);
    LimitBand(x, kBandShare[band_[n - 1]]);
    return x;
}

std::vector<float> TSimInstrument::Spectrum(int n, double& step)
{
    float rate = 0;
    const std::vector<float> x = Samples(n, rate);
    if (x.empty()) return {};
    int size = 0;
    std::vector<float> dbm = LevelSpectrum(x, size);
    // The size includes the added zeros: a rate of 1e6 over 1024 gives bins 976.5625 apart.
    step = rate / size;
    return dbm;
}

void TSimInstrument::Reset()
{
    // These values repeat the initial ones in the class and must change together with them. The
    // frame counters are left alone, so a reset does not restart the recordings.
    timebase_ = 0.02;
    range_ = {1, 1, 1, 1};
    on_ = {true, true, false, false};
    band_ = {};
    math_ = {};
    trigger_ = "CH1";
    running_ = true;
}

void TSimInstrument::Advance(int n) { frame_[n - 1] = (frame_[n - 1] + 1) % kDemoFrames; }
