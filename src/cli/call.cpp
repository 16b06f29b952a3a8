#include "cli/call.h"

#include "cli/messages.h"
#include "cli/options.h"

namespace cli {

namespace {

const CommandSpec* commandNamed(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const CommandSpec& command : commands())
        if (command.name == name || command.alias == name) return &command;
    return nullptr;
}

const OptionSpec* optionNamed(std::string_view name) {
    for (const OptionSpec& option : options())
        if (option.name == name) return &option;
    return nullptr;
}

bool isShortName(std::string_view arg) {
    for (const CommandSpec& command : commands())
        if (!command.alias.empty() && command.alias == arg) return true;
    for (const OptionSpec& option : options())
        if (option.name == arg) return true;
    return false;
}

// "--search und --locate", "--archive": the commands an option goes with.
std::string commandList(Actions actions) {
    std::vector<std::string_view> names;
    for (const CommandSpec& command : commands())
        if (!command.name.empty() && (actions & only(command.action))) names.push_back(command.name);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " und " : ", ";
        list += names[i];
    }
    return list;
}

// Goes through the arguments once; an option's value is the next argument or follows "=".
class Parser {
public:
    explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

    Call parse() {
        for (next_ = 0; next_ < args_.size();) take(args_[next_++]);
        if (command_ && call_.operands.size() < command_->fewest)
            throw WrongCall(std::string(command_->name) + " braucht " +
                            (command_->fewest == 1 ? "ein Argument." : std::to_string(command_->fewest) + " Argumente."));
        if (command_ && call_.operands.size() > command_->most)
            throw WrongCall("zu viele Argumente ab " + inQuotes(call_.operands[command_->most]) + ".");
        checkOptions();
        return call_;
    }

private:
    void take(std::string_view arg) {
        if (optionsEnded_) return takeOperand(arg);
        if (arg == "--") {
            optionsEnded_ = true;
            return;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.starts_with("--") ? arg.substr(0, equals) : isShortName(arg) ? arg : std::string_view();
        std::optional<std::string_view> attached;
        if (equals != std::string_view::npos && !name.empty()) attached.emplace(arg.substr(equals + 1));
        if (const OptionSpec* option = optionNamed(name)) {
            takeOption(*option, attached);
        } else if (const CommandSpec* command = commandNamed(name)) {
            if (command_) throw WrongCall(std::string(command_->name) + " und " + std::string(name) + " zugleich geht nicht.");
            command_ = command;
            call_.action = command->action;
            if (attached) call_.operands.emplace_back(*attached);
        } else if (!name.empty()) {
            throw WrongCall("unbekannte Option " + inQuotes(arg) + ".");
        } else {
            takeOperand(arg);
        }
    }

    void takeOperand(std::string_view arg) {
        if (!command_) throw WrongCall("unbekanntes Argument " + inQuotes(arg) + ".");
        call_.operands.emplace_back(arg);
    }

    void takeOption(const OptionSpec& option, const std::optional<std::string_view>& attached) {
        const std::string name(option.name);
        std::string_view value;
        if (option.valueName.empty()) {
            if (attached) throw WrongCall(name + " nimmt keinen Wert.");
        } else {
            value = valueOf(option, attached);
            if (value.empty()) throw WrongCall(name + " braucht " + std::string(option.valueNeed) + ".");
        }
        if (!option.note(call_, value)) throw WrongCall(name + " steht zweimal da.");
        taken_.push_back(&option);
    }

    std::string_view valueOf(const OptionSpec& option, const std::optional<std::string_view>& attached) {
        if (attached) return *attached;
        if (next_ == args_.size())
            throw WrongCall(std::string(option.name) + " braucht " + std::string(option.valueNeed) + ".");
        return args_[next_++];
    }

    // Which option goes with which command.
    void checkOptions() const {
        const Action action = call_.action;
        if (call_.dir && call_.shelf) throw WrongCall("--dir und --shelf zugleich geht nicht.");
        if ((call_.dir || call_.shelf) && (action == Action::Help || action == Action::Version))
            throw WrongCall(std::string(command_->name) + " nimmt kein Verzeichnis.");
        for (const OptionSpec* option : taken_)
            if (!(option->goesWith & only(action)))
                throw WrongCall(std::string(option->name) + " gilt nur für " + commandList(option->goesWith) + ".");
    }

    const std::vector<std::string_view>& args_;
    std::size_t next_ = 0;
    Call call_;
    const CommandSpec* command_ = nullptr;
    std::vector<const OptionSpec*> taken_;
    bool optionsEnded_ = false;  // after "--" every argument is the command's own
};

}  // namespace

Call parseCall(const std::vector<std::string_view>& args) { return Parser(args).parse(); }

}  // namespace cli
