// One plug-in instance as a host sets it up: the processor component and its edit controller,
// both initialised with the host's context and connected to each other; torn down in reverse.
#pragma once

#include "ComPtr.h"
#include "HostObjects.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <string>

class PluginInstance
{
public:
    PluginInstance (Steinberg::IPluginFactory& factory, HostApplication& host);
    ~PluginInstance();
    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    // Empty when the instance is complete; otherwise what went wrong.
    const std::string& setupError() const { return error; }

    ComPtr<Steinberg::Vst::IComponent> component;
    ComPtr<Steinberg::Vst::IAudioProcessor> processor;
    ComPtr<Steinberg::Vst::IEditController> controller;

private:
    ComPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool componentInitialised = false, controllerInitialised = false;
    std::string error;
};
