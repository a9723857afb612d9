"""The audio of a WAV file as the host tests read it: Ardour's and Audacity's exports."""
import struct
import sys


def audio_chunk(path):
    """The data chunk's bytes, the channel count and the bits per sample."""
    data = open(path, "rb").read()
    position, channels, bits = 12, None, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            channels, bits = struct.unpack("<H", body[2:4])[0], struct.unpack("<H", body[14:16])[0]
        elif chunk == b"data":
            return body, channels, bits
        position += 8 + size + (size & 1)
    sys.exit(f"{path}: no audio")


def samples(path):
    """The interleaved samples as floats (32-bit float or 16-bit files)."""
    body, _, bits = audio_chunk(path)
    if bits == 32:
        return struct.unpack(f"<{len(body) // 4}f", body)
    return [v / 32768.0 for v in struct.unpack(f"<{len(body) // 2}h", body)]
