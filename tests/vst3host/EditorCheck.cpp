// The editor: the controller creates its view, reports its size and attaches to a window.
// Needs a display; without one (no DISPLAY for Wine) the check is skipped.
#include "Checks.h"
#include "PluginInstance.h"

#include <pluginterfaces/gui/iplugview.h>

#include <windows.h>

using namespace Steinberg;

namespace
{
// The call returns 0 for a missing or empty variable, and the needed size when the buffer is too
// small. Both are treated as no display.
bool haveDisplay()
{
    char value[256];
    const auto length = GetEnvironmentVariableA ("DISPLAY", value, sizeof (value));
    return length > 0 && length < sizeof (value);
}

// Lets the plug-in's window handle its first messages (creation, painting, timers).
void pumpMessages (DWORD milliseconds)
{
    // Runs for the whole time given even when no messages come, because timers may fire late. The
    // inner loop empties the queue without blocking, and the short sleep keeps the wait from using
    // a full core.
    const auto end = GetTickCount() + milliseconds;
    MSG message;
    while (GetTickCount() < end)
    {
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }
        Sleep (10);
    }
}
} // namespace

CheckOutcome checkEditor (CheckContext& context)
{
    auto& report = context.report;
    // This comes before any instance exists, so a skipped run touches nothing of the plug-in.
    if (! haveDisplay())
    {
        report.note ("skipped: no display");
        return CheckOutcome::skipped;
    }

    PluginInstance instance (context.module.getFactory(), context.host);
    if (! report.expect (instance.setupError().empty(), "instance set up " + instance.setupError()))
        return CheckOutcome::ran;

    // createView returns a reference that the caller owns. Storing it through put() takes it over
    // without another addRef.
    ComPtr<IPlugView> view;
    *view.put() = instance.controller->createView ("editor");
    if (! report.expect (static_cast<bool> (view), "the controller creates an editor view"))
        return CheckOutcome::ran;

    report.expect (view->isPlatformTypeSupported (kPlatformTypeHWND) == kResultTrue, "the view takes a window handle");

    // Read before attaching, because the host window below is created from this size.
    ViewRect size;
    if (report.expect (view->getSize (&size) == kResultOk, "the view reports its size"))
    {
        const auto width = size.getWidth(), height = size.getHeight();
        report.expect (width > 0 && height > 0, "editor size " + std::to_string (width) + " x " + std::to_string (height));
        // Only a note, so an editor that opens at another size does not fail the check.
        report.note ("a new editor is meant to open at 550 x 525");
    }

    // STATIC is a window class the system already provides, so none has to be registered. The
    // window is never shown.
    HWND window = CreateWindowExW (0, L"STATIC", L"Drissel", WS_OVERLAPPEDWINDOW, 0, 0,
                                   size.getWidth(), size.getHeight(), nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);
    if (report.expect (window != nullptr, "a host window for the editor"))
    {
        const bool attached = view->attached (window, kPlatformTypeHWND) == kResultOk;
        report.expect (attached, "the editor attaches to the window");
        pumpMessages (500);
        // The view has to let go of its parent before DestroyWindow takes that parent away, and
        // removed() is only due after a successful attach.
        if (attached)
            report.expect (view->removed() == kResultOk, "the editor detaches again");
        DestroyWindow (window);
    }
    // The view goes first, while the controller that created it is still initialised; the instance
    // terminates it on return.
    view.reset();
    return CheckOutcome::ran;
}
