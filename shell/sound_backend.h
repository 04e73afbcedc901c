// The entry points of the sound module, which alone links Qt Multimedia.
#pragma once

extern "C" {
// Number of audio outputs the sound system reports.
int tovi_sound_output_count();

// Opens the output and loads the given WAV files (absolute paths) and the default sound, so that
// no press waits for any of it later. May be called again; what is loaded stays loaded.
void tovi_sound_prepare(const char* const* paths, int count);

// Starts a WAV file (an absolute path) or, for null, the built-in default sound, cutting off the
// sound still playing. Returns at once; a file that turns out unplayable plays the default.
void tovi_sound_play(const char* path);
}
