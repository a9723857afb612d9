// The plug-in's binary, loaded and entered the way a VST3 host does it. On Windows: LoadLibrary,
// InitDll, GetPluginFactory, and on the way out ExitDll and FreeLibrary. On Linux: dlopen,
// ModuleEntry, GetPluginFactory, then ModuleExit and dlclose.
#pragma once

#include "ComPtr.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <string>

class PluginModule
{
public:
    explicit PluginModule (const std::string& bundlePath);
    ~PluginModule();
    PluginModule (const PluginModule&) = delete;
    PluginModule& operator= (const PluginModule&) = delete;

    bool isLoaded() const { return static_cast<bool> (factory); }
    const std::string& loadError() const { return error; }
    Steinberg::IPluginFactory& getFactory() const { return *factory.get(); }

private:
    void* module = nullptr;
    ComPtr<Steinberg::IPluginFactory> factory;
    std::string error;
};

// The binary inside a bundle folder; on Windows a Unix path is turned into Wine's drive Z:.
std::string bundleBinaryPath (const std::string& bundlePath);
