// A VISA library of our own for the tests: the seven entry points the link calls, in
// front of a small simulated SCPI instrument. Nothing here touches a real bus.
//
// Besides its SCPI commands the instrument obeys a few test commands, so that a test
// steers it through the same entry points the link uses:
//   SIM:WFAIL n     the next n writes fail        SIM:RFAIL n   the next n reads fail
//   SIM:REPLY text  the next reply is text, as is  SIM:CLAIM n   the next read claims n bytes
//   SIM:SESSIONS?   the number of open sessions (resource managers and instruments)
// A resource whose name contains "NOSUCH" is not found.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using ViSession = uint32_t;
using ViStatus = int32_t;

namespace {

constexpr ViStatus kErrorInvObject = static_cast<ViStatus>(0xBFFF000Eu);
constexpr ViStatus kErrorRsrcNotFound = static_cast<ViStatus>(0xBFFF0011u);
constexpr ViStatus kErrorTimeout = static_cast<ViStatus>(0xBFFF0015u);
constexpr ViStatus kErrorIo = static_cast<ViStatus>(0xBFFF003Eu);
constexpr ViStatus kSuccessMaxCount = 0x3FFF0006;

struct Instrument {
    bool Manager = false;
    std::string Range = "0.02";
    std::string Error = "0,\"No error\"";
    std::string Pending;  // reply not read yet
    int WriteFailures = 0;
    int ReadFailures = 0;
    long Claim = -1;      // the count the next read reports, -1: the true one
};

std::map<ViSession, Instrument> sessions;
ViSession nextSession = 100;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Argument(const std::string& command)
{
    const size_t space = command.find(' ');
    return space == std::string::npos ? std::string() : command.substr(space + 1);
}

void Execute(Instrument& in, std::string command)
{
    if (StartsWith(command, "SIM:REPLY ")) {
        in.Pending = Argument(command);
        return;
    }
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
    if (command == "*IDN?") in.Pending = "W5 TEST,SIM-1,0001,1.0\n";
    else if (StartsWith(command, ":TIM:RANG ")) in.Range = Argument(command);
    else if (command == ":TIM:RANG?") in.Pending = in.Range + "\n";
    else if (command == ":SYST:ERR?") {
        in.Pending = in.Error + "\n";
        in.Error = "0,\"No error\"";
    } else if (StartsWith(command, "SIM:WFAIL ")) in.WriteFailures = std::atoi(Argument(command).c_str());
    else if (StartsWith(command, "SIM:RFAIL ")) in.ReadFailures = std::atoi(Argument(command).c_str());
    else if (StartsWith(command, "SIM:CLAIM ")) in.Claim = std::atol(Argument(command).c_str());
    else if (command == "SIM:SESSIONS?") in.Pending = std::to_string(sessions.size()) + "\n";
    else {
        in.Error = "-113,\"Undefined header\"";
        if (!command.empty() && command.back() == '?') in.Pending = "<ERR\n";
    }
}

Instrument* Find(ViSession vi, bool manager)
{
    auto it = sessions.find(vi);
    return it == sessions.end() || it->second.Manager != manager ? nullptr : &it->second;
}

} // namespace

FAKE_EXPORT ViStatus viOpenDefaultRM(ViSession* rm)
{
    *rm = nextSession++;
    sessions[*rm].Manager = true;
    return 0;
}

FAKE_EXPORT ViStatus viOpen(ViSession rm, const char* name, uint32_t, uint32_t, ViSession* vi)
{
    *vi = 0;
    if (!Find(rm, true)) return kErrorInvObject;
    if (std::strstr(name, "NOSUCH")) return kErrorRsrcNotFound;
    *vi = nextSession++;
    sessions[*vi] = Instrument();
    return 0;
}

FAKE_EXPORT ViStatus viWrite(ViSession vi, const unsigned char* buf, uint32_t count, uint32_t* done)
{
    *done = 0;
    Instrument* in = Find(vi, false);
    if (!in) return kErrorInvObject;
    if (in->WriteFailures > 0) {
        --in->WriteFailures;
        return kErrorIo;
    }
    Execute(*in, std::string(reinterpret_cast<const char*>(buf), count));
    *done = count;
    return 0;
}

FAKE_EXPORT ViStatus viRead(ViSession vi, unsigned char* buf, uint32_t count, uint32_t* done)
{
    *done = 0;
    Instrument* in = Find(vi, false);
    if (!in) return kErrorInvObject;
    if (in->ReadFailures > 0) {
        --in->ReadFailures;
        return kErrorTimeout;
    }
    if (in->Pending.empty()) return kErrorTimeout;
    const size_t n = std::min<size_t>(count, in->Pending.size());
    std::memcpy(buf, in->Pending.data(), n);
    in->Pending.erase(0, n);
    *done = in->Claim >= 0 ? static_cast<uint32_t>(in->Claim) : static_cast<uint32_t>(n);
    in->Claim = -1;
    return in->Pending.empty() ? 0 : kSuccessMaxCount;
}

FAKE_EXPORT ViStatus viClose(ViSession object)
{
    return sessions.erase(object) ? 0 : kErrorInvObject;
}

#ifndef FAKE_VISA_WITHOUT_FINDRSRC
FAKE_EXPORT ViStatus viFindRsrc(ViSession rm, const char*, ViSession* list, uint32_t* count, char* first)
{
    if (!Find(rm, true)) return kErrorInvObject;
    *list = 0;
    *count = 1;
    std::strcpy(first, "TCPIP::127.0.0.1::INSTR");
    return 0;
}
#endif

FAKE_EXPORT ViStatus viStatusDesc(ViSession, ViStatus status, char* text)
{
    std::snprintf(text, 256, "SIM status 0x%08X", static_cast<unsigned>(status));
    return 0;
}
