"""What Drissel plays as a realtime effect while Audacity plays, heard through JACK: Audacity
records a new track while the project plays (its overdub setting, on by default), with its JACK
outputs connected to its inputs, and the recording is held to the input it was made from: the
input's share at the lag of best match must be 1 - Mix (the grains are other parts of the
chirp, at other frequencies, and hardly match it), and what is left must carry the grains."""
import math
import subprocess
import sys
import time

import numpy

from wavdata import samples


def connect_loopback(seconds):
    """Connects Audacity's outputs to its inputs as soon as its ports appear."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        names = [line.strip() for line in subprocess.run(["jack_lsp"], capture_output=True, text=True).stdout.splitlines()]
        outs = sorted(n for n in names if n.startswith("PortAudio:out"))
        ins = sorted(n for n in names if n.startswith("PortAudio:in"))
        if len(outs) >= 2 and len(ins) >= 2:
            for source, target in zip(outs[:2], ins[:2]):
                subprocess.run(["jack_connect", source, target], check=False)
            return outs[:2], ins[:2]
        time.sleep(0.02)
    sys.exit("Audacity's JACK ports did not appear: " + " ".join(names))


def record(command, project, input_path, recorded_path, mix):
    command(f'OpenProject2: Filename="{project}"')
    command("Select: Start=0 End=0")
    command("Record2ndChoice:")
    outs, ins = connect_loopback(5)
    time.sleep(4.5)
    command("Stop:")
    command("SelectTracks: Track=0 TrackCount=1")
    command("RemoveTracks:")
    command("SelectAll:")
    command(f'Export2: Filename="{recorded_path}" NumChannels=2')

    dry = numpy.array(samples(input_path), dtype=numpy.float64)[0::2]
    wet = numpy.array(samples(recorded_path), dtype=numpy.float64)[0::2]
    rate = 44100
    size = 1 << (len(dry) + len(wet)).bit_length()
    correlation = numpy.fft.irfft(numpy.fft.rfft(wet, size) * numpy.conj(numpy.fft.rfft(dry, size)), size)
    # Audacity moves a recording earlier by its latency correction (130 ms unless set), which
    # can put the input before the recording's start: lags run both ways.
    lag = int(numpy.argmax(correlation))
    if lag >= size // 2:
        lag -= size
    window = slice(rate, int(2.5 * rate))
    aligned = wet[max(0, lag + window.start):max(0, lag + window.stop)]
    reference = dry[window]
    ok = len(aligned) == len(reference)
    gain = float(numpy.dot(aligned, reference) / numpy.dot(reference, reference)) if ok else float("nan")
    rest = aligned - (1 - mix) * reference if ok else numpy.zeros(1)
    grains_db = 20 * math.log10(max(float(numpy.sqrt(numpy.mean(rest ** 2))), 1e-12))
    finite = bool(numpy.all(numpy.isfinite(wet)))
    ok = ok and finite and abs(gain - (1 - mix)) < 0.03 and grains_db > -40
    print(f"realtime effect on JACK: {len(wet)} frames recorded through {', '.join(outs)} -> {', '.join(ins)}, "
          f"the input at {lag / rate * 1000:+.1f} ms, its share from 1 s to 2.5 s {gain:.4f} (Mix {mix:.0%}: "
          f"{1 - mix:.4f}), the rest (the grains) at {grains_db:.1f} dBFS RMS" + ("" if ok else "  WRONG"))
    sys.exit(0 if ok else 1)
