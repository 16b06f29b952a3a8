#pragma once
// The program's state: the toolkit, the DOS services and the program-wide variables the
// handlers share, under their historical names; each handler keeps its own variables in a
// state of its own type, held here. Every handler takes it, runs to its end and returns to
// the key loop. Texts are code page 437.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "dos/dos.h"
#include "frame/program_directory.h"
#include "pc/code_page.h"
#include "toolkit/toolkit.h"

namespace frame {

struct Programm {
    Programm(toolkit::Toolkit& toolkit, dos::Dos& dosServices)
        : tk(toolkit), dos(dosServices), dir(toolkit.EXEDIR()), helpFile(dir / kHelpFileName) {}

    toolkit::Toolkit& tk;
    dos::Dos& dos;
    std::filesystem::path dir;       // the program directory (host path)
    std::filesystem::path helpFile;  // shown on F1: beside the program or in its share directory
    std::filesystem::path shelf;     // the shelf whose box `dir` is; empty off a shelf
    // What this start moved of an earlier version's archives (see moveFormerProgramFiles).
    FormerFilesMove formerMove;
    // The character set of the screen and of what is typed: the searches fold its letters.
    pc::CodePage codePage = pc::CodePage::Cp437;

    // A file of the program directory, found case-blind like every DOS name.
    std::filesystem::path datei(std::string_view name) const;

    // Read at the main menu's entry and shared by the handlers
    std::string CDROM, CDROMLAUFWERK, ZIEL, ZIELVERZEICHNIS, NAMEDERCD, AKTUELL, ZAHL, DATEIFORMAT;
    int ANFANG = 0;

    // What one handler keeps from one call to the next (`p.state<setup::SetupState>()`):
    // made on first use, kept as long as the program runs.
    template <typename State>
    State& state() {
        std::shared_ptr<void>& kept = handlerStates_[std::type_index(typeid(State))];
        if (!kept) kept = std::make_shared<State>();
        return *static_cast<State*>(kept.get());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> handlerStates_;
};

}  // namespace frame
