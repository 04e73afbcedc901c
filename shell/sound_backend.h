// The entry points of the sound module, which alone links Qt Multimedia.
#pragma once

extern "C" {
// Number of audio outputs the sound system reports.
int tovi_sound_output_count();
}
