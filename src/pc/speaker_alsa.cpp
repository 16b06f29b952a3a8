/*
 * Turns tones into square-wave samples and writes them to the default ALSA playback device, with
 * the sound library bound at run time. openAlsaSpeaker binds the functions, opens the device, lets
 * configure set it up and hands the open handle to an AlsaSpeaker, or returns null if a step
 * fails. Each play() fills blocks of one period, pushes them through writeFrames and then sleeps
 * off most of what is still queued. Phase and fractional frames carry over between calls, so tones
 * depend on the ones before them.
 */
#include "pc/speaker_alsa.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pc/clock.h"
#include "pc/shared_library.h"

namespace pc {

namespace {

// The functions of the sound library, loaded with the first speaker.
#define CDARCHIV_ALSA_FUNCTIONS(F)                                                                       \
    F(snd_lib_error_set_handler) F(snd_config_update_free_global) F(snd_pcm_open) F(snd_pcm_close)      \
    F(snd_pcm_drain) F(snd_pcm_nonblock) F(snd_pcm_set_params) F(snd_pcm_get_params) F(snd_pcm_writei) \
    F(snd_pcm_recover) F(snd_pcm_delay) F(snd_pcm_sw_params_sizeof) F(snd_pcm_sw_params_current)       \
    F(snd_pcm_sw_params_set_start_threshold) F(snd_pcm_sw_params)

// The ALSA header supplies only the types here: decltype does not evaluate the names, so these
// pointers need no linking against the library.
struct Alsa {
    CDARCHIV_ALSA_FUNCTIONS(CDARCHIV_FUNCTION_POINTER)
};

const Alsa* soundLibrary() {
    static const auto bound = bindLibrary<Alsa>("libasound.so.2", [](const SharedLibrary& library, Alsa& functions) {
        // Expands to true && bind && bind..., which stops at the first function the library lacks
        // and makes the whole binding fail.
        return true CDARCHIV_ALSA_FUNCTIONS(CDARCHIV_BIND_FUNCTION);
    });
    // The static result lives to the end of the run, so a speaker may keep a reference to it; a
    // failed load is remembered too and not tried again.
    return bound ? &*bound : nullptr;
}

constexpr unsigned kRate = 44100;
constexpr unsigned kLatencyMicros = 40'000;
constexpr std::int16_t kAmplitude = 6000;  // a quarter of full scale: a speaker, not an alarm

void quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaSpeaker final : public Speaker {
public:
    // Takes over the open pcm handle, which the destructor closes.
    AlsaSpeaker(const Alsa& alsa, snd_pcm_t* pcm, snd_pcm_uframes_t period, Clock& clock)
        : alsa_(alsa), pcm_(pcm), period_(period), clock_(clock) {}
    ~AlsaSpeaker() override {
        // Draining comes first because play() returns with up to a period still queued, and
        // closing at once could cut that off.
        alsa_.snd_pcm_drain(pcm_);
        alsa_.snd_pcm_close(pcm_);
        alsa_.snd_config_update_free_global();
    }

    // The square wave runs on from tone to tone with its phase, so that short tones in a
    // row sound as one sweep; play() returns when at most one period is still to sound.
    void play(const Tone& tone) override {
        // The fraction of a frame left over is carried into the next tone so that rounding does
        // not add up: a tick of 54.945 ms is about 2423.08 frames, so 2423 are written and 0.08 is
        // kept.
        double exactFrames = tone.milliseconds * kRate / 1000.0 + frameRemainder_;
        auto frames = static_cast<std::size_t>(std::max(0.0, std::floor(exactFrames)));
        frameRemainder_ = std::max(0.0, exactFrames - static_cast<double>(frames));
        // Rests, and frequencies from half the sample rate (22050 Hz) up, are written as zero
        // samples, which keeps their length and leaves the phase where it was.
        bool audible = tone.frequency > 0 && tone.frequency < kRate / 2.0;
        double step = audible ? tone.frequency / kRate : 0;
        std::vector<std::int16_t> block(period_);
        while (frames > 0 && !broken_) {
            std::size_t count = std::min<std::size_t>(frames, period_);
            for (std::size_t i = 0; i < count; ++i) {
                // The phase counts cycles from 0 to below 1, high in the first half: at 441 Hz the
                // step is 0.01, so about 50 samples high, then 50 low.
                block[i] = audible ? (phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude)) : 0;
                phase_ += step;
                if (phase_ >= 1.0) phase_ -= std::floor(phase_);
            }
            writeFrames(block.data(), count);
            frames -= count;
        }
        // broken_ is never cleared: from then on tones are silent but still take their time.
        if (broken_) {
            clock_.sleepMicros(static_cast<std::uint64_t>(std::max(0.0, tone.milliseconds) * 1000.0));
            return;
        }
        waitUntilNearlyPlayed();
    }

private:
    void writeFrames(const std::int16_t* samples, std::size_t count) {
        while (count > 0) {
            // The device may accept fewer frames than offered, so the loop goes on with the rest;
            // in mono one frame is one sample, so the pointer moves by the same count.
            snd_pcm_sframes_t written = alsa_.snd_pcm_writei(pcm_, samples, count);
            if (written < 0) {
                // After an underrun (the program was busy between tones) the device starts anew.
                if (alsa_.snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
                    broken_ = true;
                    return;
                }
                continue;
            }
            samples += written;
            count -= static_cast<std::size_t>(written);
        }
    }

    void waitUntilNearlyPlayed() {
        snd_pcm_sframes_t delay = 0;
        if (alsa_.snd_pcm_delay(pcm_, &delay) < 0) return;
        auto ahead = static_cast<snd_pcm_sframes_t>(period_);
        // Multiplying before dividing keeps the precision: with 1764 frames queued and a period of
        // 441, 1323 frames remain to wait for, or 30000 microseconds.
        if (delay > ahead) clock_.sleepMicros(static_cast<std::uint64_t>(delay - ahead) * 1'000'000 / kRate);
    }

    const Alsa& alsa_;
    snd_pcm_t* pcm_;
    snd_pcm_uframes_t period_;
    Clock& clock_;
    double phase_ = 0;
    double frameRemainder_ = 0;
    bool broken_ = false;
};

// Playback starts with the first frame, not once the buffer is full: a single short tone
// must sound too.
bool configure(const Alsa& alsa, snd_pcm_t* pcm, snd_pcm_uframes_t& period) {
    // The device was opened non-blocking so that a busy one fails at once; writes must block,
    // since writeFrames relies on them to wait for room in the buffer.
    if (alsa.snd_pcm_nonblock(pcm, 0) < 0) return false;
    if (alsa.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, kLatencyMicros) < 0)
        return false;
    snd_pcm_uframes_t buffer = 0;
    if (alsa.snd_pcm_get_params(pcm, &buffer, &period) < 0 || period == 0) return false;
    // The structure is opaque and its size is known only to the loaded library, so its storage is
    // allocated at run time.
    std::vector<char> swStorage(alsa.snd_pcm_sw_params_sizeof());
    auto* sw = reinterpret_cast<snd_pcm_sw_params_t*>(swStorage.data());
    if (alsa.snd_pcm_sw_params_current(pcm, sw) < 0) return false;
    if (alsa.snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) < 0) return false;
    return alsa.snd_pcm_sw_params(pcm, sw) >= 0;
}

}  // namespace

std::unique_ptr<Speaker> openAlsaSpeaker(Clock& clock) {
    const Alsa* alsa = soundLibrary();
    if (!alsa) return nullptr;
    // Set before the device is opened, as ALSA would otherwise print its errors to stderr, over
    // the text screen.
    alsa->snd_lib_error_set_handler(quiet);
    snd_pcm_t* pcm = nullptr;
    if (alsa->snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        alsa->snd_config_update_free_global();
        return nullptr;
    }
    snd_pcm_uframes_t period = 0;
    // No speaker owns the handle yet, so a failure here has to close it by hand.
    if (!configure(*alsa, pcm, period)) {
        alsa->snd_pcm_close(pcm);
        alsa->snd_config_update_free_global();
        return nullptr;
    }
    return std::make_unique<AlsaSpeaker>(*alsa, pcm, period, clock);
}

}  // namespace pc
