/*
 * Opens the first UI the plug-in lists inside an X window of its own, and lets a test idle it and
 * click in it. The constructor loads the UI's library, finds its descriptor and instantiates it; a
 * step that fails leaves its reason in error and ends the construction there. The caller must find
 * getError empty before calling idleFor or clickAt, which use the idle interface without a check.
 * Values the UI writes come back through writeToPort, which records them and sets the instance's
 * control.
 */
#include "Lv2Ui.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>

#include <X11/extensions/XTest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
std::string pathOf (const LilvNode* fileUri)
{
    char* path = lilv_file_uri_parse (lilv_node_as_uri (fileUri), nullptr);
    std::string result = path != nullptr ? path : "";
    lilv_free (path);
    return result;
}


// A display without a window manager lacks atoms a UI may ask for; hosts built on a toolkit
// (Gtk's, in Ardour and jalv) report such errors and carry on rather than exit.
int reportXError (Display*, XErrorEvent* event)
{
    // Returning lets the program go on, where Xlib's default handler would exit.
    std::fprintf (stderr, "X error %d (request %d) passed over\n", (int) event->error_code, (int) event->request_code);
    return 0;
}
} // namespace

Lv2Ui::Lv2Ui (Lv2Host& host, const LilvPlugin& plugin, Lv2Instance& instanceToUse)
    : instance (instanceToUse)
{
    XSetErrorHandler (reportXError);
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "no X display";
        return;
    }
    parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 800, 800, 0, 0, 0);
    XMapRaised (display, parent);
    // The UI is given only the window's ID, not this connection, so the window has to exist on the
    // server before instantiate runs.
    XSync (display, False);

    auto* uis = lilv_plugin_get_uis (&plugin);
    const auto* ui = lilv_uis_size (uis) > 0 ? lilv_uis_get (uis, lilv_uis_begin (uis)) : nullptr;
    if (ui == nullptr)
    {
        lilv_uis_free (uis);
        error = "the plug-in has no UI";
        return;
    }
    // These strings are copies, since freeing uis also frees the nodes they come from.
    const auto binary = pathOf (lilv_ui_get_binary_uri (ui));
    const auto bundle = pathOf (lilv_ui_get_bundle_uri (ui)) + "/";
    const std::string uri = lilv_node_as_uri (lilv_ui_get_uri (ui));
    lilv_uis_free (uis);

    library = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    using DescriptorFunction = const LV2UI_Descriptor* (*) (uint32_t);
    const auto descriptorOf = library != nullptr ? reinterpret_cast<DescriptorFunction> (dlsym (library, "lv2ui_descriptor")) : nullptr;
    // The index rises until the URI matches or the library has no more descriptors; a missing
    // library, function or match leaves descriptor null for the one check below.
    for (uint32_t i = 0; descriptorOf != nullptr && (descriptor = descriptorOf (i)) != nullptr; ++i)
        if (uri == descriptor->URI)
            break;
    if (descriptor == nullptr)
    {
        error = "no UI " + uri + " in " + binary;
        return;
    }

    static const LV2_Options_Option noOptions[] { { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (instance.get()) };
    const LV2_Feature parentWindow { LV2_UI__parent, reinterpret_cast<void*> ((uintptr_t) parent) };
    const LV2_Feature mapFeature { LV2_URID__map, host.getMap() };
    const LV2_Feature options { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (noOptions) };
    const LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
    const LV2_Feature* features[] { &instanceAccess, &parentWindow, &mapFeature, &options, &idleFeature, nullptr };

    handle = descriptor->instantiate (descriptor, lilv_node_as_uri (lilv_plugin_get_uri (&plugin)), bundle.c_str(),
                                      writeToPort, this, &widget, features);
    if (handle == nullptr)
    {
        error = "the UI does not instantiate";
        return;
    }
    if (descriptor->extension_data != nullptr)
        idle = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
    if (idle == nullptr)
        error = "the UI has no idle interface";
}

Lv2Ui::~Lv2Ui()
{
    // The UI goes before its parent window, so that it can still take down its own window inside
    // it.
    if (handle != nullptr)
        descriptor->cleanup (handle);
    // The library stays loaded: the plug-in's instance, from the same binary, outlives the UI.
    if (display != nullptr)
    {
        XDestroyWindow (display, parent);
        XCloseDisplay (display);
    }
}

void Lv2Ui::idleFor (std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // The body runs at least once, even for a duration of zero.
    do
    {
        idle->idle (handle);
        XSync (display, False);
        std::this_thread::sleep_for (std::chrono::milliseconds (16));
    } while (std::chrono::steady_clock::now() < end);
}

void Lv2Ui::clickAt (float x, float y)
{
    const auto window = (Window) reinterpret_cast<uintptr_t> (widget);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest wants root coordinates: x of 0.5 in a window 600 wide is pixel 300, moved by the
    // window's place on the screen. A fraction of 1.0 falls one pixel outside.
    XTranslateCoordinates (display, window, DefaultRootWindow (display), (int) ((float) attributes.width * x),
                           (int) ((float) attributes.height * y), &rootX, &rootY, &child);

    XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
    XSync (display, False);
    idleFor (std::chrono::milliseconds (100));
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XSync (display, False);
    idleFor (std::chrono::milliseconds (50));
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    // No idling follows the release, so a caller must run idleFor before it looks at what the
    // click did.
    XSync (display, False);
}

void Lv2Ui::writeToPort (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
{
    // The controller is the this pointer handed to instantiate. Protocol 0 means a plain float for
    // a control port; other protocols and sizes are neither recorded nor applied.
    auto& self = *static_cast<Lv2Ui*> (controller);
    if (protocol != 0 || size != sizeof (float))
        return;
    float value;
    std::memcpy (&value, buffer, sizeof (float));
    self.writes.push_back ({ port, value });
    if (auto* control = self.instance.controlAt (port))
        *control = value;
}
