// The plug-in's own LV2 UI (the editor) opened in the test's LV2 host as Ardour and jalv open it:
// in a window of the host's on an X display, with access to the running instance, idled from
// the host's thread, and every value it writes to a control port applied to that port.
#pragma once

#include "Lv2Instance.h"

#include <lv2/ui/ui.h>

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

class Lv2Ui
{
public:
    Lv2Ui (Lv2Host& host, const LilvPlugin& plugin, Lv2Instance& instance);
    ~Lv2Ui();
    Lv2Ui (const Lv2Ui&) = delete;
    Lv2Ui& operator= (const Lv2Ui&) = delete;

    // Empty when the UI is open.
    const std::string& getError() const { return error; }

    // Idles the UI as a host does, about 60 times a second, for this long.
    void idleFor (std::chrono::milliseconds duration);

    // Clicks with the pointer at a point given as fractions of the UI's width and height.
    void clickAt (float x, float y);

    struct Write
    {
        uint32_t port;
        float value;
    };

    // Every value the UI has written to a control port, in order.
    const std::vector<Write>& getWrites() const { return writes; }

private:
    static void writeToPort (LV2UI_Controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);

    Lv2Instance& instance;
    std::string error;
    Display* display = nullptr;
    Window parent = 0;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    std::vector<Write> writes;
};
