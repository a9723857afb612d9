/*
 * Loads the DLL inside the bundle, runs its entry function and keeps the factory it hands out; the
 * destructor takes this down again. A step that fails in the constructor leaves a message and an
 * empty factory, which callers detect through isLoaded before they use getFactory.
 */
#include "PluginModule.h"

namespace
{
using EntryFunction = bool (PLUGIN_API*)();
using FactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*)();

std::wstring wide (const std::string& utf8)
{
    // With -1 as the length the count includes the terminating zero, which the last resize cuts
    // off. A failed conversion counts 0 and gives an empty string.
    const int length = MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring result ((size_t) length, L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), -1, result.data(), length);
    result.resize ((size_t) (length > 0 ? length - 1 : 0));
    return result;
}

template <typename Function>
Function exported (HMODULE module, const char* name)
{
    return reinterpret_cast<Function> (reinterpret_cast<void*> (GetProcAddress (module, name)));
}
} // namespace

std::string bundleBinaryPath (const std::string& bundlePath)
{
    std::string path = bundlePath;
    const auto slash = path.find_last_of ("/\\");
    // The binary carries the bundle's own name: "/tmp/A.vst3" ends up as
    // "Z:\tmp\A.vst3\Contents\x86_64-win\A.vst3".
    const auto name = path.substr (slash == std::string::npos ? 0 : slash + 1);
    path += "/Contents/x86_64-win/" + name;

    if (! path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

PluginModule::PluginModule (const std::string& bundlePath)
{
    const auto path = bundleBinaryPath (bundlePath);
    module = LoadLibraryW (wide (path).c_str());
    if (module == nullptr)
    {
        error = "LoadLibrary failed for " + path + " (error " + std::to_string (GetLastError()) + ")";
        return;
    }

    if (auto initDll = exported<EntryFunction> (module, "InitDll"); initDll == nullptr || ! initDll())
    {
        error = "InitDll is missing or failed";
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
    // Releasing the factory runs code in the DLL, so it must happen before ExitDll and
    // FreeLibrary.
    factory.reset();
    if (module != nullptr)
    {
        if (auto exitDll = exported<EntryFunction> (module, "ExitDll"))
            exitDll();
        FreeLibrary (module);
    }
}
