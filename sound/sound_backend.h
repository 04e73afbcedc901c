// The entry points of the sound module, which alone links the sound server's client library.
#pragma once

#include <cstddef>

extern "C" {
// Number of audio outputs the sound server reports; 0 without a server, -1 when a server took
// the connection but did not answer within two seconds (a stalled server: ask again later).
// Waits for the server: call it off the window's path.
int tovi_sound_output_count();

// Connects to the server ahead of the first sound, in the background.
void tovi_sound_prepare();

// Starts interleaved PCM (8-bit unsigned or 16-bit signed little-endian), cutting off the sound
// still playing. Copies the samples and returns at once; never waits for the server.
void tovi_sound_play(unsigned rate, unsigned channels, unsigned bits, const void* samples,
                     std::size_t bytes);
}
