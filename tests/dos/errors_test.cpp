/*
 * Checks the German text given for a system error number, one parameterised case per number,
 * including one that has no text of its own.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace {

struct ReasonCase {
    const char* name;
    int errnoValue;
    const char* german;
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class SystemReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(SystemReason, IsGermanAsOnTheScreens) {
    // The reason is in code page 437, so it is converted before the comparison; otherwise texts
    // with umlauts such as "Empfänger geschlossen" would differ from the UTF-8 here.
    EXPECT_EQ(dos::cp437ToUtf8(dos::reasonFor(GetParam().errnoValue)), GetParam().german);
}

// 4095 stands for unlisted errors, whose text carries the number itself.
INSTANTIATE_TEST_SUITE_P(
    Errors, SystemReason,
    ::testing::Values(ReasonCase{"missing", ENOENT, "Datei oder Verzeichnis nicht gefunden"},
                      ReasonCase{"closed_pipe", EPIPE, "Empfänger geschlossen"},
                      ReasonCase{"no_device", ENXIO, "Laufwerk nicht bereit"},
                      ReasonCase{"full", ENOSPC, "Datenträger voll"},
                      ReasonCase{"not_a_terminal", ENOTTY, "Kein Terminal"},
                      ReasonCase{"stale_network_file", ESTALE, "Netzlaufwerk nicht erreichbar"},
                      ReasonCase{"unknown_keeps_its_number", 4095, "Systemfehler 4095"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
