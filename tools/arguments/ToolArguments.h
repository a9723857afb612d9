#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// How the project's command-line programs treat their arguments, all alike: --help (or -h)
// prints the usage on standard output and exits 0; a bad argument gets one line that says what
// is wrong, one line that says where to look, and exit status 2.
namespace toolargs
{
inline constexpr int badArgumentsExit = 2;

// Thrown while reading the arguments; the message says what is wrong with them.
struct BadArguments : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name, read front to back.
class ArgumentList
{
public:
    ArgumentList (int argc, char** argv);
    explicit ArgumentList (std::vector<std::string> arguments);

    bool asksForHelp() const;
    bool atEnd() const { return position >= arguments.size(); }
    size_t size() const { return arguments.size(); }
    std::string next();

    // The value that follows an option; these throw BadArguments when it is missing or wrong.
    std::string valueOf (const std::string& option);
    double numberOf (const std::string& option, double minimum, double maximum);
    int wholeNumberOf (const std::string& option, int minimum, int maximum);

    // For programs that take one path and no options: the path, or nothing when there is no
    // argument left; throws for an option or for anything after the path.
    std::optional<std::string> optionalPath();
    // The same for a path that must be given; `whatItNames` completes "give one argument, ...".
    std::string requiredPath (const std::string& whatItNames);

private:
    std::vector<std::string> arguments;
    size_t position = 0;
};

// A number written out in full ("2", "0.5", "1e3"); anything else, "inf" and "nan" included, is
// not one. Throws BadArguments naming `what` when the text is not a number within the limits.
double numberFrom (const std::string& text, const std::string& what, double minimum, double maximum);

// "unknown option "--x"" or "unexpected argument "x"", as the text looks.
[[noreturn]] void rejectArgument (const std::string& argument);

struct Program
{
    std::string name;  // as the user types it, e.g. "drissel-bench"
    std::string usage; // the whole --help text, ending in a newline
};

// Prints the usage for --help; otherwise runs `body` with the arguments, and turns BadArguments
// into the message, the hint and exit status 2.
int run (const Program& program, int argc, char** argv, const std::function<int (ArgumentList&)>& body);
} // namespace toolargs
