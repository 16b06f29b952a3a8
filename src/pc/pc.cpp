/*
 * Sends the screen out before it sleeps, plays a sound or turns to the console for input, so the
 * user sees the current state while the program blocks. inputPending keeps a polled event in
 * lookahead_, and nextInput hands that one out first, so events stay in order.
 */
#include "pc/pc.h"

namespace pc {

namespace {
constexpr std::uint64_t kRefreshMicros = 40'000;
}

void Pc::present() {
    console_.show(screen_);
    lastPresent_ = clock_.nowMicros();
    presented_ = true;
}

void Pc::presentIfDue() {
    // Until the first present, lastPresent_ holds no real time, hence the flag.
    if (!presented_ || clock_.nowMicros() - lastPresent_ >= kRefreshMicros) present();
}

void Pc::sleep(double seconds) {
    present();
    if (seconds > 0) clock_.sleepMicros(static_cast<std::uint64_t>(seconds * 1e6));
}

void Pc::play(const Tone& tone) {
    present();
    speaker_.play(tone);
}

void Pc::alert(std::span<const Tone> tones) {
    present();
    speaker_.alert(tones);
}

bool Pc::inputPending() {
    if (!lookahead_) {
        present();
        lookahead_ = console_.poll();
    }
    return lookahead_.has_value();
}

InputEvent Pc::nextInput() {
    if (lookahead_) {
        InputEvent event = *lookahead_;
        lookahead_.reset();
        return event;
    }
    present();
    return console_.wait();
}

}  // namespace pc
