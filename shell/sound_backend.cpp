// The sound module: loaded at the first need so Qt Multimedia stays off the start-up path.
#include "sound_backend.h"

#include <QAudioDevice>
#include <QMediaDevices>

extern "C" Q_DECL_EXPORT int tovi_sound_output_count() {
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}
