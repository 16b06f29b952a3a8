#include "pc/music.h"

#include <array>
#include <cctype>
#include <optional>

#include "pc/pc.h"

namespace pc {

namespace {

// C of octave 2; octave 1 is half of it, every octave up doubles.
constexpr double kMiddleC = 264.0;
// The scale in just intonation, from C: C D E F G A B.
constexpr std::array<double, 7> kNaturalRatios{1.0, 9.0 / 8, 5.0 / 4, 4.0 / 3, 3.0 / 2, 5.0 / 3, 15.0 / 8};
// A flat lowers and a sharp raises by the just semitone.
constexpr std::array<double, 3> kSemitoneRatios{15.0 / 16, 1.0, 16.0 / 15};
// The twelve notes of N, from C: the naturals and the sharps between them.
constexpr std::array<int, 12> kNoteOfSemitone{0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr std::array<bool, 12> kSharpOfSemitone{false, true, false, true, false, false, true, false, true, false, true, false};

constexpr int kHighestOctave = 6;

// `semitones` is -1 (flat), 0 or 1 (sharp).
double pitch(int octave, int natural, int semitones) {
    const double octaveRatio = static_cast<double>(1 << octave) / 4;  // octave 2 is 1
    return kMiddleC * octaveRatio * kNaturalRatios[static_cast<std::size_t>(natural)] *
           kSemitoneRatios[static_cast<std::size_t>(semitones + 1)];
}

class MusicParser {
public:
    explicit MusicParser(std::string_view text) : text_(text) {}

    std::vector<Tone> parse() {
        while (pos_ < text_.size()) command(upper(text_[pos_++]));
        return tones_;
    }

private:
    static char upper(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

    void command(char ch) {
        if (ch >= 'A' && ch <= 'G') return note(ch);
        switch (ch) {
            case 'T': if (auto n = number(32, 255)) tempo_ = *n; break;
            case 'L': if (auto n = number(1, 64)) length_ = *n; break;
            case 'O': if (auto n = number(0, kHighestOctave)) octave_ = *n; break;
            case '>': octave_ = std::min(octave_ + 1, kHighestOctave); break;
            case '<': octave_ = std::max(octave_ - 1, 0); break;
            case 'P': if (auto n = number(1, 64)) rest(*n); break;
            case 'N': if (auto n = number(0, 84)) numberedNote(*n); break;
            case 'M': style(); break;
            default: break;  // blanks and anything unknown
        }
    }

    // ML legato (the full length), MN normal (7/8 sounds), MS staccato (3/4 sounds);
    // MF and MB (foreground, background) change nothing here.
    void style() {
        if (pos_ >= text_.size()) return;
        switch (upper(text_[pos_++])) {
            case 'L': sounding_ = 1.0; break;
            case 'N': sounding_ = 7.0 / 8; break;
            case 'S': sounding_ = 3.0 / 4; break;
            default: break;
        }
    }

    void note(char letter) {
        static constexpr std::array<int, 7> kNaturalOfLetter{5, 6, 0, 1, 2, 3, 4};  // A B C D E F G
        int natural = kNaturalOfLetter[static_cast<std::size_t>(letter - 'A')];
        int semitones = 0;
        if (pos_ < text_.size() && (text_[pos_] == '#' || text_[pos_] == '+')) {
            semitones = 1;
            ++pos_;
        } else if (pos_ < text_.size() && text_[pos_] == '-') {
            semitones = -1;
            ++pos_;
        }
        int length = number(1, 64).value_or(length_);
        sound(pitch(octave_, natural, semitones), duration(length));
    }

    // N1 is C of octave 0, N84 B of octave 6; N0 is a rest of the current length.
    void numberedNote(int n) {
        if (n == 0) return rest(length_);
        int octave = (n - 1) / 12;
        auto semitone = static_cast<std::size_t>((n - 1) % 12);
        sound(pitch(octave, kNoteOfSemitone[semitone], kSharpOfSemitone[semitone] ? 1 : 0), duration(length_));
    }

    void rest(int length) { tones_.push_back(Tone{0, duration(length)}); }

    void sound(double frequency, double millis) {
        tones_.push_back(Tone{frequency, millis * sounding_});
        if (sounding_ < 1.0) tones_.push_back(Tone{0, millis * (1.0 - sounding_)});
    }

    // A note of length L lasts 4/L quarter notes of 60/T seconds; every dot after it
    // makes it half as long again.
    double duration(int length) {
        double millis = 240'000.0 / (tempo_ * length);
        while (pos_ < text_.size() && text_[pos_] == '.') {
            millis *= 1.5;
            ++pos_;
        }
        return millis;
    }

    // The digits at the reading position; out-of-range values are ignored.
    std::optional<int> number(int lowest, int highest) {
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) return std::nullopt;
        long value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            value = std::min(value * 10 + (text_[pos_++] - '0'), 100000L);
        if (value < lowest || value > highest) return std::nullopt;
        return static_cast<int>(value);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int tempo_ = 120;
    int length_ = 4;
    int octave_ = 4;
    double sounding_ = 7.0 / 8;
    std::vector<Tone> tones_;
};

}  // namespace

std::vector<Tone> parseMusic(std::string_view macro) { return MusicParser(macro).parse(); }

void playMusic(Pc& pc, std::string_view macro) {
    pc.alert(parseMusic(macro));
}

}  // namespace pc
