// TDrvRPU, the instrument driver object: the four ways of talking to the oscilloscope.
//
// Commands go through the VISA link when one is open, else through the optional
// transport callback, else nowhere (-3: no transport). With the demo instrument no
// link is open, so commands are formed and dropped.
//
// May include: the standard library, Qt Core and Network, platform/, wavelib/ (number texts).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class T_VISALINK;
class TScpiSocket;

// Result codes of the driver.
inline constexpr int32_t kDrvOk = 20;
inline constexpr int32_t kDrvNoTransport = -3;
inline constexpr int32_t kDrvWriteFailed = -4;
inline constexpr int32_t kDrvReadFailed = -7;

// Codes passed to a transport callback.
inline constexpr int32_t kTransportWrite = 11;
inline constexpr int32_t kTransportRead = 12;

// Request of a transport read (code 12): three 32-bit-or-pointer fields in this order.
struct TTransportRead {
    const char* Command;  // nullptr when empty
    char* Buffer;
    int32_t Size;
};

using TTransport = int32_t (*)(int32_t code, void* argument, int32_t user);

class TDrvRPU {
public:
    TDrvRPU();
    ~TDrvRPU();   // releases the link
    TDrvRPU(const TDrvRPU&) = delete;
    TDrvRPU& operator=(const TDrvRPU&) = delete;

    int32_t Status = 0;            // -1 initialising, 1 ready, negative after a failure
    const char* ErrText = nullptr; // message of the last link error; borrowed
    TTransport Transport = nullptr;
    int32_t TransportData = 0;
    QString IdText;                // identification of the instrument
    T_VISALINK* Link = nullptr;    // the open link, or none
    int ReadPause = 0;             // ms between a command and its reply

    // The run timer's interval, which paces the retries of a failing query.
    std::function<int()> RunInterval = [] { return 10; };
    int RetryPauseMs() const { return RunInterval() / 3; }
    // How long a reply is waited for on the raw socket: the run interval plus an allowance
    // for the network, never more than the ceiling.
    static constexpr int kReplyAllowanceMs = 500;
    static constexpr int kReplyCeilingMs = 2000;
    int ReplyWaitMs() const;

    // The instrument computes spectra itself ("FFT" among the options of "*OPT?").
    bool Spectrum = false;

    // The raw SCPI socket behind Transport, when the instrument is reached that way.
    std::unique_ptr<TScpiSocket> Socket;

    // A link or a socket is open: the instrument hears the commands.
    bool HasLink() const { return Link || Socket; }
    // Closes and forgets the link or the socket; commands then go nowhere.
    void ReleaseLink();
    // Points ErrText at a message of the driver's own, which outlives any link.
    void KeepErrText(const QByteArray& text);

    // 20 on success, -4 write failed, -3 no transport, or the transport's negative result.
    int32_t SendCmd(const QString& command, const QString& suffix, std::optional<double> value);
    int32_t SendText(const QString& command) { return SendCmd(command, QString(), std::nullopt); }
    int32_t ReadReply(const QString& command, char* buffer, int32_t size);
    QString Query(const QString& command, int32_t size);
    // The reply's number with a metric prefix and 3 significant digits; the number itself
    // goes to `value` when given.
    QString QueryNumber(const QString& command, double* value);
    // Sends a query and reads its reply as one definite-length block of at most maxBytes
    // data bytes: the data bytes read into `data`, or a negative code (-3 no link, -4
    // write failed, -7 the block is malformed, too long, cut short or late).
    int32_t ReadBlock(const QString& command, QByteArray& data, int64_t maxBytes);

    // The text that SendCmd sends: command, or command + " " + value + suffix with a
    // point as decimal separator.
    static QString CommandText(const QString& command, const QString& suffix,
                               std::optional<double> value);

private:
    QString LinkQuery(const QString& command, int32_t size);
    QByteArray ownErrText_;
};
