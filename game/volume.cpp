// The volumes given to the sound layer, the mute and its note.
#include "game/volume.h"

#include "level/globals.h"
#include "shell/bindings.h"
#include "shell/keycodes.h"
#include "shell/midas.h"
#include "shell/settings.h"

// 1 while muted; the frames the note still stands.
static int Muted = 0;
static int NoteFrames = 0;
static const int NoteShown = 105;

void apply_volumes()
{
    MIDASsetVolumes(Muted ? 0 : MusicVolumeSetting, Muted ? 0 : EffectsVolumeSetting);
}

void update_mute()
{
    const int c = gKey & 0xFF;
    if ((gKey >> 8) != ScanM || (c != 'm' && c != 'M') || key_bound_anywhere(ScanM)) return;
    Muted = !Muted;
    NoteFrames = NoteShown;
    apply_volumes();
}

void draw_sound_note(BITMAP *picture)
{
    if (NoteFrames == 0) return;
    NoteFrames--;
    const char *note = Muted ? "Sound off" : "Sound on";
    const int w = text_length(font, note);
    rectfill(picture, 160 - w / 2 - 4, 14, 160 + w / 2 + 3, 29, 0);
    textout_centre_ex(picture, font, note, 160, 18, 100, -1);
}

int sound_muted()
{
    return Muted;
}

void reset_mute()
{
    Muted = 0;
    NoteFrames = 0;
}
