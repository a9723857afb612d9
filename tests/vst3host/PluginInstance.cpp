/*
 * Brings up a component and its controller in the order a VST3 host follows, and takes them down
 * again. Each step relies on the one before, so the first failure stores a message and returns.
 * The object still counts as constructed then, so the destructor runs and has to cope with any
 * partly finished state, which it reads from the two flags and the empty pointers.
 */
#include "PluginInstance.h"

#include "ClassIds.h"

using namespace Steinberg;

PluginInstance::PluginInstance (IPluginFactory& factory, HostApplication& host)
{
    if (factory.createInstance (processorClassId.data(), Vst::IComponent_iid, component.put()) != kResultOk || ! component)
    {
        error = "the factory creates no processor component";
        return;
    }
    // Remembered because terminate() is owed only after a successful initialize().
    componentInitialised = component->initialize (&host) == kResultOk;
    if (! componentInitialised)
    {
        error = "the component refuses to initialise";
        return;
    }

    processor = component.query<Vst::IAudioProcessor> (Vst::IAudioProcessor_iid);
    if (! processor)
    {
        error = "the component has no audio processor interface";
        return;
    }

    // The controller's ID comes from the component itself, not from the known constant, as a host
    // would find it.
    TUID controllerId;
    if (component->getControllerClassId (controllerId) != kResultOk
        || factory.createInstance (controllerId, Vst::IEditController_iid, controller.put()) != kResultOk
        || ! controller)
    {
        error = "the component names no edit controller the factory can create";
        return;
    }
    controllerInitialised = controller->initialize (&host) == kResultOk;
    if (! controllerInitialised)
    {
        error = "the controller refuses to initialise";
        return;
    }

    componentConnection = component.query<Vst::IConnectionPoint> (Vst::IConnectionPoint_iid);
    controllerConnection = controller.query<Vst::IConnectionPoint> (Vst::IConnectionPoint_iid);
    // Each side has to be told about the other, so connect is called both ways.
    if (! componentConnection || ! controllerConnection
        || componentConnection->connect (controllerConnection.get()) != kResultOk
        || controllerConnection->connect (componentConnection.get()) != kResultOk)
    {
        error = "component and controller cannot be connected";
        return;
    }

    // A host hands the component's state to the controller right after connecting them.
    MemoryStream state;
    // A component that returns no state is not a setup error; the controller then keeps its own
    // defaults.
    if (component->getState (&state) == kResultOk)
    {
        // getState left the position behind the last byte, and the controller would read nothing
        // from there.
        state.rewind();
        controller->setComponentState (&state);
    }
}

PluginInstance::~PluginInstance()
{
    // Either pointer may be empty after an early failure.
    if (componentConnection && controllerConnection)
    {
        componentConnection->disconnect (controllerConnection.get());
        controllerConnection->disconnect (componentConnection.get());
    }
    // The interface references go before terminate(), so that none is still held on an object
    // being shut down.
    componentConnection.reset();
    controllerConnection.reset();

    if (controllerInitialised)
        controller->terminate();
    controller.reset();
    // The processor is another interface of the component, so its reference is given up before the
    // component terminates.
    processor.reset();
    if (componentInitialised)
        component->terminate();
    component.reset();
}
