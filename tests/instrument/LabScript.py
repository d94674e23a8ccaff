# A lab script's use of the instrument simulator through PyVISA's own socket backend:
# *IDN?, the timebase, the error queue and a waveform read as binary values.
#   python3 LabScript.py <w5-instrument> <data folder>
import re, subprocess, sys
import pyvisa

sim = subprocess.Popen([sys.argv[1], "--listen", "127.0.0.1:0", "--data", sys.argv[2]],
                       stdout=subprocess.PIPE, text=True)
try:
    port = int(re.search(r":(\d+)\s*$", sim.stdout.readline()).group(1))
    rm = pyvisa.ResourceManager("@py")
    scope = rm.open_resource(f"TCPIP::127.0.0.1::{port}::SOCKET", read_termination="\n",
                             write_termination="\n", timeout=3000)
    assert scope.query("*IDN?").startswith("W5,W5-INSTRUMENT"), "identification"
    scope.write(":TIMebase:RANGe 0.002")
    assert float(scope.query(":tim:rang?")) == 0.002, "timebase read back"
    scope.write(":NO:SUCH")
    assert scope.query(":SYST:ERR?") == '-113,"Undefined header"', "error queue"
    assert scope.query(":SYST:ERR?") == '0,"No error"', "empty error queue"
    count = int(scope.query(":WAV1:PRE?").split(",")[0])
    samples = scope.query_binary_values(":WAV1:DATA?", datatype="f", is_big_endian=False)
    assert len(samples) == count == 1000, "waveform length"
    assert 0 < max(abs(x) for x in samples) < 10, "waveform in volts"
    assert scope.query("*OPC?") == "1", "in step after the block"
    scope.close()
    print("ok")
finally:
    sim.kill()
    sim.wait()
