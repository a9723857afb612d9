/*
 * Loads the plug-in's binary from its bundle, runs the module's entry function and fetches the
 * factory, with one set of helpers for Windows and one for Linux. The constructor stops at the
 * first failure and leaves a message in error. The destructor undoes the steps in reverse:
 * factory, exit function, library.
 */
#include "PluginModule.h"

#if defined(_WIN32)
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace
{
using FactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*)();

#if defined(_WIN32)
using EntryFunction = bool (PLUGIN_API*)();
constexpr const char* entryName = "InitDll";
constexpr const char* exitName = "ExitDll";

std::wstring wide (const std::string& utf8)
{
    // The length includes the terminator, as -1 asks for the whole string: "ab" gives 3, and the
    // result is cut to 2 below.
    const int length = MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring result ((size_t) length, L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), -1, result.data(), length);
    result.resize ((size_t) (length > 0 ? length - 1 : 0));
    return result;
}

void* openLibrary (const std::string& path, std::string& error)
{
    auto* library = LoadLibraryW (wide (path).c_str());
    // The error number is read right away, before another system call can replace it.
    if (library == nullptr)
        error = "LoadLibrary failed for " + path + " (error " + std::to_string (GetLastError()) + ")";
    return reinterpret_cast<void*> (library);
}

void closeLibrary (void* library) { FreeLibrary (reinterpret_cast<HMODULE> (library)); }

template <typename Function>
Function exported (void* library, const char* name)
{
    return reinterpret_cast<Function> (reinterpret_cast<void*> (GetProcAddress (reinterpret_cast<HMODULE> (library), name)));
}

// Here the entry function takes no argument; the handle is accepted only to match the other
// platform's signature.
bool enter (EntryFunction entry, void*) { return entry(); }
#else
using EntryFunction = bool (*) (void*);
using ExitFunction = bool (*)();
constexpr const char* entryName = "ModuleEntry";
constexpr const char* exitName = "ModuleExit";

void* openLibrary (const std::string& path, std::string& error)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // the plug-in's symbols from serving other libraries.
    auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        error = std::string ("dlopen failed: ") + dlerror();
    return library;
}

void closeLibrary (void* library) { dlclose (library); }

template <typename Function>
Function exported (void* library, const char* name)
{
    return reinterpret_cast<Function> (dlsym (library, name));
}

// Linux hosts hand the module's own handle to ModuleEntry.
bool enter (EntryFunction entry, void* library) { return entry (library); }
#endif
} // namespace

// Derives the binary's path from the bundle's name. On Linux "/tmp/A.vst3/" becomes
// "/tmp/A.vst3/Contents/x86_64-linux/A.so".
std::string bundleBinaryPath (const std::string& bundlePath)
{
    std::string path = bundlePath;
    // A trailing slash would leave the name empty. A lone "/" is kept.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    const auto slash = path.find_last_of ("/\\");
    const auto name = path.substr (slash == std::string::npos ? 0 : slash + 1);

#if defined(_WIN32)
    // The Windows binary keeps the bundle's full name, extension included.
    path += "/Contents/x86_64-win/" + name;
    // A path from the root is a Unix path handed to a host under Wine, which maps drive Z: to the
    // root by default.
    if (! path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
#else
    // Without a dot the position is npos, and substr keeps the whole name.
    const auto dot = name.find_last_of ('.');
    return path + "/Contents/x86_64-linux/" + name.substr (0, dot) + ".so";
#endif
}

PluginModule::PluginModule (const std::string& bundlePath)
{
    module = openLibrary (bundleBinaryPath (bundlePath), error);
    if (module == nullptr)
        return;

    // The entry function has to succeed before the factory is asked for, as it sets the module up.
    if (auto entry = exported<EntryFunction> (module, entryName); entry == nullptr || ! enter (entry, module))
    {
        error = std::string (entryName) + " is missing or failed";
        return;
    }

    auto getFactory = exported<FactoryFunction> (module, "GetPluginFactory");
    if (getFactory == nullptr)
    {
        error = "GetPluginFactory is missing";
        return;
    }

    // GetPluginFactory hands out a reference of its own.
    *factory.put() = getFactory();
    if (! factory)
        error = "GetPluginFactory returned no factory";
}

PluginModule::~PluginModule()
{
    // Releasing the factory runs code inside the library, so it must happen before the exit
    // function and the unloading.
    factory.reset();
    if (module != nullptr)
    {
#if defined(_WIN32)
        // The exit function has the same signature as the entry function here, so the type is
        // shared. A module that lacks it is simply closed.
        if (auto exitModule = exported<EntryFunction> (module, exitName))
#else
        if (auto exitModule = exported<ExitFunction> (module, exitName))
#endif
            exitModule();
        closeLibrary (module);
    }
}
