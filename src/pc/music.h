#pragma once
// The music macro language of the PC speaker (T, L, ML/MN/MS, O, < and >, notes A to G with
// # + -, lengths, dots, P rests). Pitches in just intonation: C of octave 2 is 264 Hz,
// octave 1 half of it, every octave up doubles.

#include <string_view>
#include <vector>

#include "pc/speaker.h"

namespace pc {

class Pc;

// The tones (rests have frequency 0) a macro text plays, in order.
std::vector<Tone> parseMusic(std::string_view macro);
// Plays the macro text to its end, as one sound that tells a result (a tune always does
// here): where no tones sound, the bell rings once for it.
void playMusic(Pc& pc, std::string_view macro);

}  // namespace pc
