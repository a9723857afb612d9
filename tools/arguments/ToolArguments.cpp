/*
 * Hands a program's arguments out one at a time and checks them on the way. The readers of
 * ArgumentList share one position that only moves forward, and they report trouble by throwing
 * BadArguments. The function run wraps the program's body, so that such an exception ends as a
 * message and an exit status.
 */
#include "ToolArguments.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace toolargs
{
namespace
{
std::string quoted (const std::string& text) { return "\"" + text + "\""; }

std::string formatted (double value)
{
    char text[32];
    std::snprintf (text, sizeof text, "%g", value);
    return text;
}
} // namespace

ArgumentList::ArgumentList (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back (argv[i]);
}

ArgumentList::ArgumentList (std::vector<std::string> a) : arguments (std::move (a)) {}

// Looks at the whole list whatever the position, so help wins even after a wrong option.
bool ArgumentList::asksForHelp() const
{
    for (const auto& argument : arguments)
        if (argument == "--help" || argument == "-h")
            return true;
    return false;
}

std::string ArgumentList::next()
{
    // An empty string can also be a real argument, so callers tell the end by atEnd.
    return atEnd() ? std::string() : arguments[position++];
}

std::string ArgumentList::valueOf (const std::string& option)
{
    if (atEnd())
        throw BadArguments (option + " needs a value");
    // The value is taken as it stands, even with a leading dash, which lets an option take a
    // number such as -6.
    return next();
}

double ArgumentList::numberOf (const std::string& option, double minimum, double maximum)
{
    return numberFrom (valueOf (option), option, minimum, maximum);
}

int ArgumentList::wholeNumberOf (const std::string& option, int minimum, int maximum)
{
    const auto text = valueOf (option);
    const auto value = numberFrom (text, option, minimum, maximum);
    // The value decides, not the spelling: "2.0" and "1e3" pass, "2.5" does not. The limits were
    // checked before, so the cast below fits an int.
    if (value != std::floor (value))
        throw BadArguments (option + " takes a whole number from " + std::to_string (minimum) + " to "
                            + std::to_string (maximum) + ", not " + quoted (text));
    return (int) value;
}

std::optional<std::string> ArgumentList::optionalPath()
{
    if (atEnd())
        return std::nullopt;
    const auto path = next();
    // A lone "-" has size 1 and passes as a path.
    if (path.size() > 1 && path[0] == '-')
        rejectArgument (path);
    if (! atEnd())
        rejectArgument (next());
    return path;
}

std::string ArgumentList::requiredPath (const std::string& whatItNames)
{
    if (const auto path = optionalPath())
        return *path;
    throw BadArguments ("give one argument, " + whatItNames);
}

double numberFrom (const std::string& text, const std::string& what, double minimum, double maximum)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old value would reject a
    // good number.
    errno = 0;
    const double value = text.empty() ? 0.0 : std::strtod (start, &end);
    // Reading must end at the last character: "12x" stops after 2 characters of 3 and is refused.
    const bool wholeTextRead = ! text.empty() && end == start + text.size();

    if (! wholeTextRead || errno != 0 || ! std::isfinite (value) || value < minimum || value > maximum)
        throw BadArguments (what + " takes a number from " + formatted (minimum) + " to " + formatted (maximum)
                            + ", not " + quoted (text));
    return value;
}

void rejectArgument (const std::string& argument)
{
    if (argument.size() > 1 && argument[0] == '-')
        throw BadArguments ("unknown option " + quoted (argument));
    throw BadArguments ("unexpected argument " + quoted (argument));
}

int run (const Program& program, int argc, char** argv, const std::function<int (ArgumentList&)>& body)
{
    ArgumentList arguments (argc, argv);
    if (arguments.asksForHelp())
    {
        std::cout << program.usage << std::flush;
        return 0;
    }

    try
    {
        // Only BadArguments is turned into an exit status; other exceptions from the body pass
        // through to the caller.
        return body (arguments);
    }
    catch (const BadArguments& problem)
    {
        std::cerr << program.name << ": " << problem.what() << "\n"
                  << program.name << ": --help shows the usage\n";
        return badArgumentsExit;
    }
}
} // namespace toolargs
