"""Whether two WAV files hold the same samples, byte for byte (their headers may differ: Ardour
writes the time of the export into them). Prints the first frame that differs and how loud the
difference is, for the test's log."""
import math
import struct
import sys

from wavdata import audio_chunk


a, channels, bits = audio_chunk(sys.argv[1])
b, _, _ = audio_chunk(sys.argv[2])
if a == b:
    print(f"same samples: {len(a) // (channels * bits // 8)} frames")
    sys.exit(0)
if bits != 32 or len(a) != len(b):
    sys.exit(f"different: {len(a)} and {len(b)} bytes of audio")
x, y = struct.unpack(f"<{len(a) // 4}f", a), struct.unpack(f"<{len(b) // 4}f", b)
first = next(i for i in range(len(x)) if x[i] != y[i]) // channels
power = sum(v * v for v in x) / len(x)
difference = sum((p - q) ** 2 for p, q in zip(x, y)) / len(x)
print(f"different from frame {first}: difference {10 * math.log10(max(difference, 1e-30) / max(power, 1e-30)):.1f} dB")
sys.exit(1)
