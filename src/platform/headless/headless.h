// A host that exists only in memory. Its time passes only when somebody sleeps or a test sets it, so a
// paced machine runs on it at full speed and every run is the same. All of its state is open to tests.

#pragma once

#include "platform/input_queue.h"
#include "platform/platform.h"

#include <functional>

namespace korvo {

struct HeadlessClock : Clock {
    Duration time{};
    std::chrono::system_clock::time_point calendar;

    Duration now() override { return time; }
    void sleep(Duration duration) override { time += duration; }
    std::chrono::system_clock::time_point calendarTime() override { return calendar; }
};

struct HeadlessInput : Input {
    InputQueue events; ///< What is put here shows after the next pump.
    std::optional<JoystickState> joystick;
    std::optional<InputFault> fault;
    bool captured = false;

    std::optional<InputFault> open() override { return fault; }
    void close() override {}
    void capture(bool on) override { captured = on; }
    const KeyStates& keyboard() override { return events.keyboard(); }
    MouseState readMouse() override { return events.readMouse(); }
    std::optional<JoystickState> readJoystick() override { return joystick; }
};

struct HeadlessWindow : Window {
    explicit HeadlessWindow(InputQueue& queue) : events(queue) {}

    InputQueue& events;
    std::function<void()> onPump; ///< A test's script: runs at the start of every pump.
    std::vector<Message> messages;
    bool answer = true;
    bool quit = false;
    bool cursorVisible = true;

    bool pump() override;
    void waitForEvent(Duration longest) override { platform.clock->sleep(longest); }
    void requestQuit() override { quit = true; }
    void showCursor(bool visible) override { cursorVisible = visible; }
    bool messageBox(const Message& message) override;
};

struct HeadlessDisplay : Display {
    std::optional<std::vector<Monitor>> attached =
        std::vector<Monitor>{{"Headless", {1024, 768, 60}, {{1024, 768, 60}, {800, 600, 60}}}};
    bool refusesToOpen = false;
    bool lost = false;          ///< Nothing can be drawn or shown.
    bool promisesBlank = false; ///< What presentsAtVerticalBlank() says.
    Duration presentTakes{};    ///< What present() does.
    std::optional<DisplaySetup> setup;
    std::vector<u16> backBuffer = std::vector<u16>(CANVAS_WIDTH * CANVAS_HEIGHT);
    std::vector<u16> texture = std::vector<u16>(CANVAS_WIDTH * CANVAS_HEIGHT / 2);
    HostSurface shown = HostSurface::BackBuffer;
    int presents = 0;

    std::optional<std::vector<Monitor>> monitors() override { return attached; }
    bool open(const DisplaySetup& wanted) override;
    void close() override { setup.reset(); }
    std::span<u16> pixels(HostSurface surface) override;
    bool present(HostSurface surface, bool smooth) override;
    bool presentsAtVerticalBlank() override { return promisesBlank; }
};

struct HeadlessAudio : Audio {
    std::optional<AudioFault> fault;
    bool stalled = false;    ///< The play cursor stands still.
    bool collecting = false; ///< Keep all that is written in `collected`.
    std::vector<i16> collected;
    std::optional<Duration> playingSince;
    u32 cursor = 0;

    std::optional<AudioFault> open(bool /*heardWithoutFocus*/) override { return fault; }
    void close() override {}
    void restart() override;
    void stop() override { playingSince.reset(); }
    u32 playCursor() override;
    void write(u32 position, std::span<const i16> samples) override;
};

/// Never asks for a frame, so the menu is there but is not drawn.
struct HeadlessGui : Gui {
    float scale() override { return 1; }
    bool frameDue() override { return false; }
    void requestFrame(Duration /*after*/) override {}
    void beginFrame() override {}
    void endFrame() override {}
    void* setPicture(std::span<const u16> /*pixels*/, i32 /*width*/) override { return nullptr; }
};

/// Is the platform for as long as it lives.
struct HeadlessPlatform {
    HeadlessPlatform() { platform = {&clock, &window, &display, &audio, &input, &gui}; }
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    ~HeadlessPlatform() { platform = {}; }

    HeadlessClock clock;
    HeadlessInput input;
    HeadlessWindow window{input.events};
    HeadlessDisplay display;
    HeadlessAudio audio;
    HeadlessGui gui;
};

} // namespace korvo
