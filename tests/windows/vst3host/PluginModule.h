// The plug-in's DLL, loaded and entered the way a Windows VST3 host does it: LoadLibrary,
// InitDll, GetPluginFactory, and on the way out ExitDll and FreeLibrary.
#pragma once

#include "ComPtr.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <windows.h>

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
    HMODULE module = nullptr;
    ComPtr<Steinberg::IPluginFactory> factory;
    std::string error;
};

// The binary inside a bundle folder, with a Unix path turned into Wine's drive Z:.
std::string bundleBinaryPath (const std::string& bundlePath);
