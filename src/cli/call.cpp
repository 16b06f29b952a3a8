#include "cli/call.h"

#include <array>

#include "cli/messages.h"

namespace cli {

namespace {

struct Command {
    std::string_view option;
    Action action;
    std::size_t fewest, most;  // operands
};

constexpr std::array<Command, 8> kCommands = {{
    {"--search", Action::Search, 1, 1},
    {"--locate", Action::Locate, 1, 1},
    {"--archive", Action::Archive, 1, SIZE_MAX},
    {"--copy", Action::Copy, 2, 3},
    {"--help", Action::Help, 0, 0},
    {"-h", Action::Help, 0, 0},
    {"--version", Action::Version, 0, 0},
    {"-V", Action::Version, 0, 0},
}};

const Command* commandNamed(std::string_view option) {
    for (const Command& command : kCommands)
        if (command.option == option) return &command;
    return nullptr;
}

// Goes through the arguments once; an option's value is the next argument or follows "=".
class Parser {
public:
    explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

    Call parse() {
        for (next_ = 0; next_ < args_.size();) take(args_[next_++]);
        if (command_ && call_.operands.size() < command_->fewest)
            throw WrongCall(std::string(command_->option) + " braucht " +
                            (command_->fewest == 1 ? "ein Argument." : std::to_string(command_->fewest) + " Argumente."));
        if (command_ && call_.operands.size() > command_->most)
            throw WrongCall("zu viele Argumente ab " + inQuotes(call_.operands[command_->most]) + ".");
        checkOptions();
        return call_;
    }

private:
    void take(std::string_view arg) {
        const std::size_t equals = arg.find('=');
        const bool shortOption = arg == "-h" || arg == "-V";
        const std::string_view option = arg.starts_with("--") ? arg.substr(0, equals) : shortOption ? arg : std::string_view();
        std::optional<std::string_view> attached;
        if (equals != std::string_view::npos && !option.empty()) attached.emplace(arg.substr(equals + 1));
        if (option == "--dir" || option == "--shelf") {
            std::optional<std::filesystem::path>& place = option == "--dir" ? call_.dir : call_.shelf;
            if (place) throw WrongCall(std::string(option) + " steht zweimal da.");
            const std::string_view value = valueOf(option, attached);
            if (value.empty()) throw WrongCall(std::string(option) + " braucht ein Verzeichnis.");
            place = std::filesystem::path(value);
        } else if (option == "--json" || option == "--no-catalogue") {
            if (attached) throw WrongCall(std::string(option) + " nimmt keinen Wert.");
            (option == "--json" ? call_.json : call_.noCatalogue) = true;
        } else if (const Command* command = commandNamed(option)) {
            if (command_) throw WrongCall(std::string(command_->option) + " und " + std::string(option) + " zugleich geht nicht.");
            command_ = command;
            call_.action = command->action;
            if (attached) call_.operands.emplace_back(*attached);
        } else if (!option.empty()) {
            throw WrongCall("unbekannte Option " + inQuotes(arg) + ".");
        } else if (command_) {
            call_.operands.emplace_back(arg);
        } else {
            throw WrongCall("unbekanntes Argument " + inQuotes(arg) + ".");
        }
    }

    std::string_view valueOf(std::string_view option, const std::optional<std::string_view>& attached) {
        if (attached) return *attached;
        if (next_ == args_.size()) throw WrongCall(std::string(option) + " braucht ein Verzeichnis.");
        return args_[next_++];
    }

    // Which option goes with which command.
    void checkOptions() const {
        const Action action = call_.action;
        if (call_.dir && call_.shelf) throw WrongCall("--dir und --shelf zugleich geht nicht.");
        if (call_.json && action != Action::Search && action != Action::Locate)
            throw WrongCall("--json gilt nur für --search und --locate.");
        if (call_.noCatalogue && action != Action::Archive) throw WrongCall("--no-catalogue gilt nur für --archive.");
        if (call_.shelf && action == Action::FullScreen)
            throw WrongCall("das Programm im Vollbild arbeitet auf einer Kiste: --dir REGAL/01.");
        if ((call_.dir || call_.shelf) && (action == Action::Help || action == Action::Version))
            throw WrongCall(std::string(command_->option) + " nimmt kein Verzeichnis.");
    }

    const std::vector<std::string_view>& args_;
    std::size_t next_ = 0;
    Call call_;
    const Command* command_ = nullptr;
};

}  // namespace

Call parseCall(const std::vector<std::string_view>& args) { return Parser(args).parse(); }

}  // namespace cli
